// TerminalDevice: the controlling terminal, opened by the console itself so that redirecting
// standard input or output changes nothing on the screen. It owns the descriptor, reads and
// writes it and tells the window size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "console/ConsolePort.h"
#include "system/posix/UniqueDescriptor.h"

// True when the terminal type `term` (TERM, possibly null) can address the cursor: unset,
// empty and "dumb" cannot.
[[nodiscard]] bool CanAddressCursor(const char* term) noexcept;

// What one read of the terminal gave.
struct TerminalInput {
  std::size_t size = 0;  // bytes read; none when nothing was there after all
  std::string lost;      // why the terminal is gone (end of input, an error); empty while it is not
};

class TerminalDevice {
 public:
  // Opens /dev/tty for reading and writing; throws TerminalUnavailable without one, or when TERM
  // says the terminal cannot address the cursor. Nothing is written.
  static TerminalDevice OpenControlling();

  [[nodiscard]] int Fd() const noexcept { return fd_.Get(); }

  // Reads what is there, at least one byte when poll said so.
  [[nodiscard]] TerminalInput Read(char* buffer, std::size_t size) const;
  // Writes all of `bytes` in one go; throws TerminalLost when the terminal does not take them.
  void Write(std::string_view bytes) const;
  // The window's size; 80x25 when the terminal does not report one.
  [[nodiscard]] WindowSize Size() const noexcept;

 private:
  explicit TerminalDevice(UniqueDescriptor fd) noexcept : fd_(std::move(fd)) {}

  UniqueDescriptor fd_;
};
