// Opening, reading, writing and measuring the controlling terminal.
#include "console/TerminalDevice.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/TerminalErrors.h"
#include "text/posix/WriteFully.h"
#include "text/posix/RetryInterrupted.h"

// Refuses a TERM that rules out cursor addressing before opening anything, then wraps the
// controlling terminal's descriptor in an object that owns it. Failures up to that point throw
// TerminalUnavailable, while failed reads and writes on the object throw TerminalLost. An
// unreadable window size gives a default instead.
bool CanAddressCursor(const char* term) noexcept {
  return term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

TerminalDevice TerminalDevice::OpenControlling() {
  const char* term = std::getenv("TERM");
  if (!CanAddressCursor(term)) {
    const std::string type = term == nullptr ? "TERM is not set" : "TERM=" + std::string(term);
    throw TerminalUnavailable("this terminal cannot position the cursor (" + type +
                              "); run it in a terminal such as xterm");
  }
  const int fd = RetryInterrupted([] { return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); });
  if (fd < 0) throw TerminalUnavailable(WithReason("no terminal to run on: /dev/tty", errno));
  if (::isatty(fd) == 0) {
    // Saved first because close may overwrite errno, and the message must give isatty's reason.
    const int error = errno;
    ::close(fd);
    throw TerminalUnavailable(WithReason("no terminal to run on: /dev/tty", error));
  }
  return TerminalDevice(fd);
}

TerminalDevice::TerminalDevice(TerminalDevice&& other) noexcept : fd_(other.fd_) {
  // The moved-from object gives up ownership; otherwise both destructors would close the same
  // descriptor.
  other.fd_ = -1;
}

TerminalDevice::~TerminalDevice() {
  // A failed or interrupted close of the terminal loses nothing: all output was written before.
  if (fd_ >= 0) ::close(fd_);
}

std::size_t TerminalDevice::Read(char* buffer, std::size_t size) const {
  const ssize_t got = RetryInterrupted([&] { return ::read(fd_, buffer, size); });
  if (got > 0) return static_cast<std::size_t>(got);
  if (got == 0) throw TerminalLost("lost the terminal: end of input");
  // No input yet on a non-blocking descriptor is not a loss, unlike read's own 0, which means end
  // of input and throws above.
  if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
  throw TerminalLost(WithReason("lost the terminal", errno));
}

void TerminalDevice::Write(std::string_view bytes) const {
  if (const int error = WriteFully(fd_, bytes); error != 0) {
    throw TerminalLost(WithReason("lost the terminal", error));
  }
}

WindowSize TerminalDevice::Size() const noexcept {
  winsize size{};
  // One zero dimension discards both: a reported 120 by 0 becomes 80 by 25, not 120 by 25.
  if (::ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return WindowSize{};
  }
  return WindowSize{size.ws_col, size.ws_row};
}
