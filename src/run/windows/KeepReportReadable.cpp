// A double click in Explorer starts the program in a console of its own, which Windows closes
// the moment the program ends, taking an error's report with it. The program is then the
// console's only process (from cmd or PowerShell the shell is attached too): only then, and only
// after an error, it asks for a key before it ends.
#include <windows.h>

#include "run/RunPort.h"
#include "system/windows/UniqueHandle.h"
#include "system/windows/WriteFully.h"

namespace {

constexpr char kPressAnyKey[] = "\r\nPress any key to close";

UniqueHandle OpenConsole(const wchar_t* name) noexcept {
  return UniqueHandle(::CreateFileW(name, GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
}

}  // namespace

void KeepReportReadable(int status) noexcept {
  if (status == 0) return;
  DWORD processes[2] = {};
  if (::GetConsoleProcessList(processes, 2) != 1) return;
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
