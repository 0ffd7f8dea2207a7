// A program that holds a file the way a virus scanner or an editor does, for the tests of files
// busy for a moment: it opens the file shared with nobody, creates the file READY beside it once
// it holds it, and closes it after the given milliseconds (0: never, until it is killed).
//   hold-file.exe FILE MILLISECONDS READY
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const HANDLE held = ::CreateFileW(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) return 1;
  const HANDLE ready = ::CreateFileW(argv[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
  if (ready == INVALID_HANDLE_VALUE) return 1;
  ::CloseHandle(ready);
  const long milliseconds = std::wcstol(argv[2], nullptr, 10);
  ::Sleep(milliseconds == 0 ? INFINITE : static_cast<DWORD>(milliseconds));
  ::CloseHandle(held);
  return 0;
}
