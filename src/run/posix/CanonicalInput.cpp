// The canonical-mode undo record: the saved settings and a flag raised before they are changed.
#include "run/posix/CanonicalInput.h"

#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "system/posix/RetryInterrupted.h"
#include "system/posix/TerminalOwner.h"

namespace {

int gFd = -1;
termios gSaved{};
// The terminal may be in changed settings: gSaved must be restored.
volatile std::sig_atomic_t gChanged = 0;

constexpr tcflag_t kLocalFlags = ICANON | ISIG;
constexpr tcflag_t kInputFlags = ICRNL;

}  // namespace

CanonicalInputScope::CanonicalInputScope(int fd) noexcept {
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) return;
  terminal_ = true;
  if ((settings.c_lflag & kLocalFlags) == kLocalFlags &&
      (settings.c_iflag & kInputFlags) == kInputFlags) {
    return;
  }
  // A job in the background reads the terminal as the job in the foreground has it.
  if (!OwnsTerminal(fd)) return;
  gFd = fd;
  gSaved = settings;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gChanged = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  settings.c_lflag |= kLocalFlags;
  settings.c_iflag |= kInputFlags;
  // A terminal that refuses the change is read as it is: the dialogue still gets its bytes.
  (void)RetryInterrupted([&] { return ::tcsetattr(fd, TCSANOW, &settings); });
}

CanonicalInputScope::~CanonicalInputScope() {
  RestoreInputSettings();
}

void RestoreInputSettings() noexcept {
  if (gChanged == 0) return;
  const int savedErrno = errno;
  // A job in the background leaves the terminal to the job in the foreground.
  if (OwnsTerminal(gFd)) {
    (void)RetryInterrupted([] { return ::tcsetattr(gFd, TCSANOW, &gSaved); });
    gChanged = 0;
  }
  errno = savedErrno;
}
