// UTF-8 turned into UTF-16 for the console; the write-all loop for everything else.
#include "run/windows/ConsoleText.h"

#include <string>

#include "system/windows/WideText.h"
#include "system/windows/WriteFully.h"

bool IsConsole(HANDLE handle) noexcept {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

DWORD WriteText(HANDLE handle, std::string_view text) noexcept {
  // A console opened for writing alone (cmd's 2>CON) answers no GetConsoleMode, which wants read
  // access: a character device may be a console all the same, and the first WriteConsoleW tells.
  const bool console = IsConsole(handle);
  if (!console && ::GetFileType(handle) != FILE_TYPE_CHAR) return WriteFully(handle, text);
  std::wstring wide;
  try {
    wide = WideFromNarrow(text);
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  const wchar_t* next = wide.data();
  std::size_t left = wide.size();
  while (left > 0) {
    // The console takes a bounded amount at once; the rest follows.
    constexpr std::size_t kMostAtOnce = 8192;
    DWORD written = 0;
    const auto wanted = static_cast<DWORD>(left < kMostAtOnce ? left : kMostAtOnce);
    if (!::WriteConsoleW(handle, next, wanted, &written, nullptr)) {
      const DWORD error = ::GetLastError();
      // NUL or a serial port: no console, and nothing of the text written yet.
      if (!console && left == wide.size()) return WriteFully(handle, text);
      return error;
    }
    if (written == 0) return ERROR_WRITE_FAULT;
    next += written;
    left -= written;
  }
  return ERROR_SUCCESS;
}
