// The run port on Windows: the local time of day, SetCurrentDirectoryW, the process's standard
// handles written as they are (no CR is added before a LF: the report and the messages end as
// the program wrote them; a console is given them as UTF-16, so that a name in a message shows
// right in any code page), and TerminateProcess.
#include <windows.h>

#include "run/RunPort.h"
#include "run/windows/ConsoleLineMode.h"
#include "run/windows/ConsoleText.h"
#include "run/windows/WindowsStandardLines.h"
#include "system/windows/EndThisProcess.h"
#include "system/windows/SystemMessage.h"
#include "system/windows/WideText.h"
#include "system/windows/WriteFully.h"

namespace {

bool WriteTo(DWORD stream, std::string_view text) noexcept {
  const HANDLE handle = ::GetStdHandle(stream);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  return WriteText(handle, text) == ERROR_SUCCESS;
}

}  // namespace

ClockReading ReadClock() noexcept {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return ClockReading{now.wHour, now.wMinute, now.wSecond, now.wMilliseconds / 10};
}

std::optional<std::string> EnterDirectory(const std::string& path) {
  if (::SetCurrentDirectoryW(WideFromNarrow(path).c_str())) return std::nullopt;
  return SystemMessage(::GetLastError());
}

bool WriteStandardOutput(std::string_view text) noexcept {
  return WriteTo(STD_OUTPUT_HANDLE, text);
}

bool WriteStandardError(std::string_view text) noexcept {
  return WriteTo(STD_ERROR_HANDLE, text);
}

std::unique_ptr<form::LineChannel> OpenStandardLines() {
  return std::make_unique<WindowsStandardLines>(::GetStdHandle(STD_INPUT_HANDLE),
                                                ::GetStdHandle(STD_OUTPUT_HANDLE));
}

void RestoreStandardInput() noexcept {
  RestoreConsoleInputMode();
}

void EndProcess(int status) noexcept {
  EndThisProcess(static_cast<UINT>(status));
}
