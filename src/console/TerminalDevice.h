// TerminalDevice: the controlling terminal, opened by the console itself so that redirecting
// standard input or output changes nothing on the screen. It owns the descriptor, reads and
// writes it (turning a vanished terminal into TerminalLost) and tells the window size.
#pragma once

#include <cstddef>
#include <string_view>

struct WindowSize {
  int columns = 80;
  int rows = 25;
};

// True when the terminal type `term` (TERM, possibly null) can address the cursor: unset,
// empty and "dumb" cannot.
[[nodiscard]] bool CanAddressCursor(const char* term) noexcept;

class TerminalDevice {
 public:
  // Opens /dev/tty for reading and writing; throws TerminalUnavailable without one, or when TERM
  // says the terminal cannot address the cursor. Nothing is written.
  static TerminalDevice OpenControlling();

  TerminalDevice(TerminalDevice&& other) noexcept;
  TerminalDevice& operator=(TerminalDevice&&) = delete;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;
  ~TerminalDevice();

  [[nodiscard]] int Fd() const noexcept { return fd_; }

  // Reads what is there (at least one byte when poll said so). 0 when nothing was there after
  // all; throws TerminalLost at end of input or on a read error.
  std::size_t Read(char* buffer, std::size_t size) const;
  // Writes all of `bytes` in one go; throws TerminalLost when the terminal does not take them.
  void Write(std::string_view bytes) const;
  // The window's size; 80x25 when the terminal does not report one.
  [[nodiscard]] WindowSize Size() const noexcept;

 private:
  explicit TerminalDevice(int fd) noexcept : fd_(fd) {}

  int fd_;
};
