// The raw-mode undo record and the routines over it. The record is plain static data with
// sig_atomic_t flags, and each flag is raised only once what it guards is complete, so a signal
// handler that reads it mid-change sees either the old state or the new one.
#include "console/posix/TerminalRawMode.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <string_view>

#include "console/AnsiSequences.h"
#include "console/TerminalErrors.h"
#include "system/posix/RetryInterrupted.h"
#include "system/posix/SystemMessage.h"
#include "system/posix/TerminalOwner.h"
#include "system/posix/WriteFully.h"

namespace {

// The undo of every screen mode the console may have changed, in one string made at compile time,
// so that nothing is allocated for it before the program runs.
constexpr auto kScreenModeResetBytes = [] {
  std::array<char, ansi::kSgrReset.size() + ansi::kShowCursor.size() + ansi::kAutowrapOn.size()>
      joined{};
  char* end = std::copy(ansi::kSgrReset.begin(), ansi::kSgrReset.end(), joined.data());
  end = std::copy(ansi::kShowCursor.begin(), ansi::kShowCursor.end(), end);
  std::copy(ansi::kAutowrapOn.begin(), ansi::kAutowrapOn.end(), end);
  return joined;
}();
constexpr std::string_view kScreenModeResets(kScreenModeResetBytes.data(),
                                             kScreenModeResetBytes.size());

// The closing clear a normal end leaves, for an end by a signal: the whole window in the
// terminal's own colours, the cursor top left, so that the shell's words and prompt land on a
// clean window rather than inside the form. Made at compile time like the resets.
constexpr auto kClosingClearBytes = [] {
  std::array<char, ansi::kSgrReset.size() + ansi::kEraseDisplay.size() + ansi::kCursorHome.size() +
                       kScreenModeResets.size()>
      joined{};
  char* end = std::copy(ansi::kSgrReset.begin(), ansi::kSgrReset.end(), joined.data());
  end = std::copy(ansi::kEraseDisplay.begin(), ansi::kEraseDisplay.end(), end);
  end = std::copy(ansi::kCursorHome.begin(), ansi::kCursorHome.end(), end);
  std::copy(kScreenModeResets.begin(), kScreenModeResets.end(), end);
  return joined;
}();
constexpr std::string_view kClosingClearAndResets(kClosingClearBytes.data(),
                                                  kClosingClearBytes.size());

int gFd = -1;
termios gSaved{};
termios gRaw{};
volatile std::sig_atomic_t gSavedValid = 0;
// The terminal may be in raw settings: the saved ones must be restored.
volatile std::sig_atomic_t gTermiosChanged = 0;
// Screen modes may have been changed: kScreenModeResets must be written.
volatile std::sig_atomic_t gModesChanged = 0;
// The run wants raw mode (cleared only by LeaveRawMode).
volatile std::sig_atomic_t gRawWanted = 0;

void Fence() noexcept {
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

int SetTermios(const termios& settings) noexcept {
  return RetryInterrupted([&] { return ::tcsetattr(gFd, TCSANOW, &settings); });
}

// Writes `bytes` only as far as the terminal takes them at once; the rest is dropped.
void WriteWithoutWaiting(std::string_view bytes) noexcept {
  const int flags = ::fcntl(gFd, F_GETFL);
  if (flags < 0 || ::fcntl(gFd, F_SETFL, flags | O_NONBLOCK) != 0) return;
  (void)WriteFully(gFd, bytes);
  (void)::fcntl(gFd, F_SETFL, flags);
}

// What a job whose group is orphaned (its shell gone, a subshell's `&`) is told: the system's words
// for the refusal ("Inappropriate ioctl for device" on Linux) would say nothing to a user.
constexpr const char* kNoWayToTheForeground =
    "the terminal is another job's, and no shell is left to bring this one to the foreground; "
    "run lotto-setup in the foreground";
constexpr const char* kLostToAnotherJob =
    "lost the terminal to another job, and no shell is left to bring this one back to the "
    "foreground";

enum class Waiting { kAllowed, kNever };
enum class Screen { kKept, kCleared };

// Undoes the screen modes, then the line settings, where the terminal is the run's: a job in the
// background, or one whose terminal another job has taken meanwhile, changes nothing of it.
// Keeps errno as the interrupted code had it.
void RestoreTerminal(Waiting waiting, Screen screen = Screen::kKept) noexcept {
  if (gModesChanged == 0 && gTermiosChanged == 0) return;
  const int savedErrno = errno;
  if (OwnsTerminal(gFd)) {
    if (gModesChanged != 0) {
      const std::string_view bytes =
          screen == Screen::kCleared ? kClosingClearAndResets : kScreenModeResets;
      if (waiting == Waiting::kAllowed) {
        (void)WriteFully(gFd, bytes);
      } else {
        WriteWithoutWaiting(bytes);
      }
      gModesChanged = 0;
    }
    if (gTermiosChanged != 0) {
      // TCSANOW: the settings change at once, whatever output is still waiting.
      (void)SetTermios(gSaved);
      gTermiosChanged = 0;
    }
  }
  errno = savedErrno;
}

// Waits, stopped as the kernel stops a job in the background that touches its terminal, until the
// process's group is the terminal's foreground; returns at once when it is. Asking to be the
// foreground is what the kernel stops a background job for, and it changes nothing once the job
// is the foreground. SIGTTOU has its default action and is let through for the wait even where
// the run was started with it ignored or blocked (bash passes an ignored one on to its jobs),
// since with SIGTTOU ignored the request would take the terminal from the job in the
// foreground. False when no stop can come: the kernel refuses an orphaned group (EIO; ENOTTY on
// Linux).
bool WaitForTheForeground(int fd) noexcept {
  if (OwnsTerminal(fd)) return true;
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction previous {};
  (void)::sigaction(SIGTTOU, &stop, &previous);
  sigset_t ttou;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigset_t mask;
  (void)::sigprocmask(SIG_UNBLOCK, &ttou, &mask);
  const int result = RetryInterrupted([fd] { return ::tcsetpgrp(fd, ::getpgrp()); });
  const int error = errno;
  (void)::sigprocmask(SIG_SETMASK, &mask, nullptr);
  (void)::sigaction(SIGTTOU, &previous, nullptr);
  errno = error;
  return result == 0;
}

}  // namespace

termios RawTermios(const termios& original) noexcept {
  termios raw = original;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON |
                                        IXOFF | IXANY | PARMRK);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

void EnterRawMode(int fd) {
  if (gRawWanted != 0) return;
  if (!WaitForTheForeground(fd)) throw TerminalUnavailable(kNoWayToTheForeground);
  if (gSavedValid == 0) {
    termios saved{};
    if (::tcgetattr(fd, &saved) != 0) {
      throw TerminalUnavailable(WithSystemReason("cannot read the terminal's settings", errno));
    }
    gFd = fd;
    gSaved = saved;
    gRaw = RawTermios(saved);
    Fence();
    gSavedValid = 1;
  }
  gRawWanted = 1;
  gTermiosChanged = 1;
  Fence();
  if (SetTermios(gRaw) != 0) {
    const int error = errno;
    LeaveRawMode();
    throw TerminalUnavailable(WithSystemReason("cannot set the terminal's settings", error));
  }
  gModesChanged = 1;
  Fence();
  if (const int error = WriteFully(gFd, ansi::kAutowrapOff); error != 0) {
    LeaveRawMode();
    throw TerminalLost(WithSystemReason("lost the terminal", error));
  }
}

void LeaveRawMode() noexcept {
  gRawWanted = 0;
  Fence();
  RestoreTerminal(Waiting::kAllowed);
}

void LeaveRawModeForTermination() noexcept {
  gRawWanted = 0;
  Fence();
  RestoreTerminal(Waiting::kNever, Screen::kCleared);
}

void ResumeRawMode() {
  if (gRawWanted == 0) return;
  if (!WaitForTheForeground(gFd)) throw TerminalLost(kLostToAnotherJob);
  if (gTermiosChanged != 0) return;
  gTermiosChanged = 1;
  Fence();
  (void)SetTermios(gRaw);
  gModesChanged = 1;
}

void SuspendRawModeForSignal() noexcept {
  // The shell's words and prompt come next, and land on a clean window as after an end; the
  // continue paints the whole form again.
  RestoreTerminal(Waiting::kAllowed, Screen::kCleared);
}

void ResumeRawModeForSignal() noexcept {
  // In the background the main loop takes it again, once it is the foreground.
  if (gRawWanted == 0 || !OwnsTerminal(gFd)) return;
  const int savedErrno = errno;
  gTermiosChanged = 1;
  Fence();
  (void)SetTermios(gRaw);
  // The main loop switches autowrap off again when it repaints.
  gModesChanged = 1;
  errno = savedErrno;
}
