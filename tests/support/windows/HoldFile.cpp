// A program that holds a file the way a virus scanner or an editor does, for the tests of files
// busy for a moment: it opens the file shared with nobody, starts the program given after it
// (so that the program meets the file held, however long a start takes), closes the file after
// the given milliseconds, and ends with the program's exit status.
//   hold-file.exe FILE MILLISECONDS PROGRAM [ARGUMENTS...]
#include <windows.h>

#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) return 200;
  const HANDLE held = ::CreateFileW(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) return 201;
  // The tests' arguments hold no quotes and end in no backslash: quoting each is enough.
  std::wstring line;
  for (int index = 3; index < argc; ++index) {
    line += L"\"" + std::wstring(argv[index]) + L"\" ";
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(argv[3], line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &started)) {
    return 202;
  }
  ::Sleep(static_cast<DWORD>(std::wcstol(argv[2], nullptr, 10)));
  ::CloseHandle(held);
  ::WaitForSingleObject(started.hProcess, INFINITE);
  DWORD status = 203;
  ::GetExitCodeProcess(started.hProcess, &status);
  return static_cast<int>(status);
}
