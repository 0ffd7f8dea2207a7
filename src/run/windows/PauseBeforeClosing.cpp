// A double click in Explorer starts the program in a console of its own, which Windows closes
// the moment the program ends, taking an error's report with it. So after an error the program
// asks for a key before it ends, but only where a person can be there to press it: a run that
// waits for nobody (a scheduled task, a launcher that gives it a console of its own) would never
// end. A person is there when the run asks its questions (the form, the plain dialogue), when
// standard input, output and error are all the console (a launcher or a task that sends them to
// files or pipes reads the report there), when the console's window is shown on a desktop a
// person sees (a launcher may hide it; a task that runs whether or not the user is logged on has
// a window station nobody sees), and when the program is the console's only process (from cmd
// or PowerShell the shell is attached too, and its window stays).
#include <windows.h>

#include "run/RunPort.h"
#include "system/windows/UniqueHandle.h"
#include "system/windows/WriteFully.h"

namespace {

constexpr char kPressAnyKey[] = "\r\nPress any key to close";

// Set once, before anything can fail, and read at the end.
bool gRunAsks = false;

UniqueHandle OpenConsole(const wchar_t* name) noexcept {
  return UniqueHandle(::CreateFileW(name, GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
}

bool IsConsoleStream(DWORD stream) noexcept {
  const HANDLE handle = ::GetStdHandle(stream);
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

bool WindowShown() noexcept {
  const HWND window = ::GetConsoleWindow();
  if (window == nullptr || !::IsWindowVisible(window)) return false;
  USEROBJECTFLAGS station{};
  if (!::GetUserObjectInformationW(::GetProcessWindowStation(), UOI_FLAGS, &station, sizeof station,
                                   nullptr)) {
    return false;
  }
  return (station.dwFlags & WSF_VISIBLE) != 0;
}

bool APersonMayRead() noexcept {
  if (!gRunAsks) return false;
  if (!IsConsoleStream(STD_INPUT_HANDLE) || !IsConsoleStream(STD_OUTPUT_HANDLE) ||
      !IsConsoleStream(STD_ERROR_HANDLE)) {
    return false;
  }
  DWORD processes[2] = {};
  return ::GetConsoleProcessList(processes, 2) == 1 && WindowShown();
}

}  // namespace

void MarkRunAsking() noexcept {
  gRunAsks = true;
}

void PauseBeforeClosing(int status) noexcept {
  if (status == 0 || !APersonMayRead()) return;
  const UniqueHandle input = OpenConsole(L"CONIN$");
  const UniqueHandle output = OpenConsole(L"CONOUT$");
  if (!input.Valid() || !output.Valid()) return;
  if (WriteFully(output.Get(), kPressAnyKey) != ERROR_SUCCESS) return;
  // A key typed before the report was shown is not the answer to it.
  (void)::FlushConsoleInputBuffer(input.Get());
  for (;;) {
    INPUT_RECORD record{};
    DWORD got = 0;
    if (!::ReadConsoleInputW(input.Get(), &record, 1, &got) || got == 0) return;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}
