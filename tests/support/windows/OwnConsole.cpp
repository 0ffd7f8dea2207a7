// Starts a program in a console of its own, as a double click in Explorer does, or a launcher or
// Task Scheduler, with the console's window shown or hidden and any of the program's standard
// streams sent to a file instead of the console, and tells whether the program waited for a key
// before it ended:
//   own-console.exe [--hidden] [--in FILE] [--out FILE] [--err FILE] [--type TEXT KEYS]
//                   PROGRAM [ARGUMENTS...]
// With --type, KEYS are typed into the console once TEXT shows there ("|" is Enter), so that a
// form can be answered. It writes "waited" on its standard output when "Press any key to close"
// showed in the program's console, and then types a key there; "ended" once the program has
// ended, with the program's status as its own; or "stuck" when the program had not ended within
// half a minute (it is then ended, and the status is 124).
//
// The program must be its console's only process, as after a double click: so this program
// starts itself again in the new console (--inside), which starts the program there, suspended,
// leaves the console, and only then lets the program run. It keeps handles to the console's
// input and output to read the screen and type the key without attaching to it again.
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>

namespace {

constexpr wchar_t kInside[] = L"--inside";
constexpr std::wstring_view kPressAnyKey = L"Press any key to close";
constexpr DWORD kPollMs = 50;
constexpr DWORD kLongestMs = 30'000;
constexpr int kStuck = 124;

// The tests' arguments hold no quotes and end in no backslash: quoting each is enough.
std::wstring Quoted(const wchar_t* argument) {
  return L"\"" + std::wstring(argument) + L"\"";
}

void Say(const char* verdict) {
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), verdict, static_cast<DWORD>(std::strlen(verdict)),
              &written, nullptr);
}

HANDLE Inheritable(HANDLE handle) {
  ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return handle;
}

HANDLE Open(const wchar_t* name, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  return ::CreateFileW(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The outer stage: this program again, in a console of its own, with this one's streams.
int StartInside(int argc, wchar_t** argv, bool hidden) {
  std::wstring line = Quoted(argv[0]) + L" " + kInside;
  for (int index = 1; index < argc; ++index) line += L" " + Quoted(argv[index]);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
  startup.wShowWindow = hidden ? SW_HIDE : SW_SHOWNORMAL;
  startup.hStdInput = Inheritable(::GetStdHandle(STD_INPUT_HANDLE));
  startup.hStdOutput = Inheritable(::GetStdHandle(STD_OUTPUT_HANDLE));
  startup.hStdError = Inheritable(::GetStdHandle(STD_ERROR_HANDLE));
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(argv[0], line.data(), nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE, nullptr,
                        nullptr, &startup, &started)) {
    return 201;
  }
  ::WaitForSingleObject(started.hProcess, INFINITE);
  DWORD status = 202;
  ::GetExitCodeProcess(started.hProcess, &status);
  return static_cast<int>(status);
}

bool Shows(HANDLE output, std::wstring_view text) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(output, &info)) return false;
  std::wstring screen(static_cast<std::size_t>(info.dwSize.X) * info.dwSize.Y, L' ');
  DWORD read = 0;
  if (!::ReadConsoleOutputCharacterW(output, screen.data(), static_cast<DWORD>(screen.size()),
                                     COORD{0, 0}, &read)) {
    return false;
  }
  return screen.find(text) != std::wstring::npos;
}

// Each key pressed and released; "|" is Enter.
void TypeKeys(HANDLE input, std::wstring_view keys) {
  for (const wchar_t key : keys) {
    const bool enter = key == L'|';
    INPUT_RECORD events[2] = {};
    for (int i = 0; i < 2; ++i) {
      events[i].EventType = KEY_EVENT;
      events[i].Event.KeyEvent.bKeyDown = i == 0;
      events[i].Event.KeyEvent.wRepeatCount = 1;
      events[i].Event.KeyEvent.wVirtualKeyCode =
          enter ? VK_RETURN : static_cast<WORD>(::VkKeyScanW(key) & 0xFF);
      events[i].Event.KeyEvent.uChar.UnicodeChar = enter ? L'\r' : key;
    }
    DWORD written = 0;
    ::WriteConsoleInputW(input, events, 2, &written);
  }
}

// The inner stage, in the new console: the program, its streams, and the watch.
int RunProgram(int first, int argc, wchar_t** argv) {
  const wchar_t* files[3] = {nullptr, nullptr, nullptr};
  std::wstring_view prompt;
  std::wstring_view keys;
  for (; first + 1 < argc; first += 2) {
    const std::wstring_view option = argv[first];
    if (option == L"--type" && first + 2 < argc) {
      prompt = argv[first + 1];
      keys = argv[first + 2];
      ++first;
    } else if (option == L"--in") {
      files[0] = argv[first + 1];
    } else if (option == L"--out") {
      files[1] = argv[first + 1];
    } else if (option == L"--err") {
      files[2] = argv[first + 1];
    } else {
      break;
    }
  }
  if (first >= argc) return 200;
  const HANDLE input = Open(L"CONIN$", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  const HANDLE output = Open(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = files[0] ? Open(files[0], GENERIC_READ, OPEN_EXISTING) : input;
  startup.hStdOutput = files[1] ? Open(files[1], GENERIC_WRITE, CREATE_ALWAYS) : output;
  startup.hStdError = files[2] ? Open(files[2], GENERIC_WRITE, CREATE_ALWAYS) : output;
  std::wstring line;
  for (int index = first; index < argc; ++index) line += Quoted(argv[index]) + L" ";
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(argv[first], line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                        nullptr, &startup, &started)) {
    return 202;
  }
  for (const HANDLE file : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
    if (file != input && file != output) ::CloseHandle(file);
  }
  ::FreeConsole();
  ::ResumeThread(started.hThread);
  bool waited = false;
  for (DWORD elapsed = 0;; elapsed += kPollMs) {
    if (::WaitForSingleObject(started.hProcess, kPollMs) == WAIT_OBJECT_0) break;
    if (!keys.empty() && Shows(output, prompt)) {
      TypeKeys(input, keys);
      keys = {};
    }
    if (!waited && Shows(output, kPressAnyKey)) {
      waited = true;
      Say("waited\n");
      TypeKeys(input, L"x");
    }
    if (elapsed >= kLongestMs) {
      Say("stuck\n");
      ::TerminateProcess(started.hProcess, kStuck);
      return kStuck;
    }
  }
  Say("ended\n");
  DWORD status = 203;
  ::GetExitCodeProcess(started.hProcess, &status);
  return static_cast<int>(status);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc >= 2 && std::wcscmp(argv[1], kInside) == 0) return RunProgram(2, argc, argv);
  const bool hidden = argc >= 2 && std::wcscmp(argv[1], L"--hidden") == 0;
  if (argc < (hidden ? 3 : 2)) return 200;
  if (hidden) {
    // --hidden is the outer stage's alone.
    for (int index = 1; index + 1 < argc; ++index) argv[index] = argv[index + 1];
    --argc;
  }
  return StartInside(argc, argv, hidden);
}
