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
#include "system/posix/RetryInterrupted.h"
#include "system/posix/SystemMessage.h"
#include "system/posix/WriteFully.h"

bool CanAddressCursor(const char* term) noexcept {
  return term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

namespace {

// Run without a terminal (ssh without -t, cron, a service), the form cannot be shown: the line
// says so and names the ways that work there.
// `error`, when the terminal could not be opened, tells the process out of descriptors apart.
[[noreturn]] void NoTerminal(const std::string& why, int error = 0) {
  throw TerminalUnavailable("there is no terminal (" + why +
                                "); run it in one (over ssh: ssh -t), or use --plain or the "
                                "answer options (see --help)",
                            error);
}

}  // namespace

TerminalDevice TerminalDevice::OpenControlling() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || term[0] == '\0') {
    NoTerminal(term == nullptr ? "TERM is not set" : "TERM is empty");
  }
  if (!CanAddressCursor(term)) {
    throw TerminalUnavailable("this terminal cannot position the cursor (TERM=" +
                              std::string(term) + "); run it in a terminal such as xterm");
  }
  // A failed or interrupted close of the terminal loses nothing: all output was written before.
  UniqueDescriptor fd(
      RetryInterrupted([] { return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); }));
  if (fd.Get() < 0) {
    const int error = errno;
    NoTerminal(WithSystemReason("/dev/tty", error), error);
  }
  if (::isatty(fd.Get()) == 0) NoTerminal(WithSystemReason("/dev/tty", errno));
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
