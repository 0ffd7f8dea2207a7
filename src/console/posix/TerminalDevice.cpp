// Opening, reading, writing and measuring the controlling terminal.
#include "console/posix/TerminalDevice.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "console/TerminalErrors.h"
#include "text/posix/RetryInterrupted.h"
#include "text/posix/SystemMessage.h"
#include "text/posix/WriteFully.h"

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
  // A failed or interrupted close of the terminal loses nothing: all output was written before.
  UniqueDescriptor fd(
      RetryInterrupted([] { return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); }));
  if (fd.Get() < 0) {
    const int error = errno;
    throw TerminalUnavailable(WithSystemReason("no terminal to run on: /dev/tty", error), error);
  }
  if (::isatty(fd.Get()) == 0) {
    throw TerminalUnavailable(WithSystemReason("no terminal to run on: /dev/tty", errno));
  }
  return TerminalDevice(std::move(fd));
}

TerminalInput TerminalDevice::Read(char* buffer, std::size_t size) const {
  const ssize_t got = RetryInterrupted([&] { return ::read(Fd(), buffer, size); });
  if (got > 0) return TerminalInput{static_cast<std::size_t>(got), {}};
  if (got == 0) return TerminalInput{0, "lost the terminal: end of input"};
  if (errno == EAGAIN || errno == EWOULDBLOCK) return TerminalInput{};
  return TerminalInput{0, WithSystemReason("lost the terminal", errno)};
}

void TerminalDevice::Write(std::string_view bytes) const {
  if (const int error = WriteFully(Fd(), bytes); error != 0) {
    throw TerminalLost(WithSystemReason("lost the terminal", error));
  }
}

WindowSize TerminalDevice::Size() const noexcept {
  winsize size{};
  if (::ioctl(Fd(), TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return WindowSize{};
  }
  return WindowSize{size.ws_col, size.ws_row};
}
