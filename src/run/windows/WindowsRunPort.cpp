// The run port on Windows: the local time of day, SetCurrentDirectoryW (never into a device), the
// process's standard handles written as they are (no CR is added before a LF: the report and the
// messages end as the program wrote them; a console is given them as UTF-16, so that a name in a
// message shows right in any code page), and TerminateProcess.
#include <windows.h>

#include "run/RunPort.h"
#include "run/windows/ConsoleLineMode.h"
#include "run/windows/ConsoleText.h"
#include "run/windows/DosDeviceNames.h"
#include "run/windows/WindowsStandardLines.h"
#include "system/windows/EndThisProcess.h"
#include "system/windows/SystemMessage.h"
#include "system/windows/UniqueHandle.h"
#include "system/windows/WideText.h"
#include "system/windows/WriteFully.h"

namespace {

constexpr char kDevice[] = "a device, not a folder";

// True when `path` is a device (NUL, a COM port, the console, a pipe) rather than something of a
// disk: what it opens as, where it opens, else whether its name is a DOS device's.
// SetCurrentDirectoryW takes some of them (wine enters NUL), and refuses others with words that do
// not say why ("Invalid handle" for CON).
bool IsDevice(const std::wstring& path) noexcept {
  const UniqueHandle opened(::CreateFileW(
      path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (opened.Valid()) return ::GetFileType(opened.Get()) != FILE_TYPE_DISK;
  return IsDosDeviceName(path);
}

bool WriteTo(DWORD stream, std::string_view text) noexcept {
  const HANDLE handle = ::GetStdHandle(stream);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  return WriteText(handle, text) == ERROR_SUCCESS;
}

}  // namespace

const HelpWords& PlatformHelpWords() noexcept {
  return kWindowsHelpWords;
}

ClockReading ReadClock() noexcept {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return ClockReading{now.wHour, now.wMinute, now.wSecond, now.wMilliseconds / 10};
}

std::optional<std::string> EnterDirectory(const std::string& name) {
  const std::wstring wide = WideFromNarrow(name);
  if (IsDevice(wide)) return kDevice;
  if (::SetCurrentDirectoryW(wide.c_str())) return std::nullopt;
  return SystemMessage(::GetLastError());
}

void OpenClosedStandardStreams() noexcept {}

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
