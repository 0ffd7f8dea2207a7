// The raw-mode undo record and the routines over it. The record is plain static data with
// sig_atomic_t flags, and each flag is raised only once what it guards is complete, so a signal
// handler that reads it mid-change sees either the old state or the new one.
#include "console/posix/TerminalRawMode.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <string>

#include "console/AnsiSequences.h"
#include "console/TerminalErrors.h"
#include "text/posix/RetryInterrupted.h"
#include "text/posix/SystemMessage.h"
#include "text/posix/WriteFully.h"

namespace {

// The undo of every screen mode the console may have changed, in one precomputed string.
const std::string kScreenModeResets =
    std::string(ansi::kSgrReset) + std::string(ansi::kShowCursor) + std::string(ansi::kAutowrapOn);

int gFd = -1;
termios gSaved{};
termios gRaw{};
volatile std::sig_atomic_t gSavedValid = 0;
// The terminal may be in raw settings: the saved ones must be put back.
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

// Undoes the screen modes, then the line settings. Keeps errno as the interrupted code had it.
void GiveBack() noexcept {
  const int savedErrno = errno;
  if (gModesChanged != 0) {
    (void)WriteFully(gFd, kScreenModeResets);
    gModesChanged = 0;
  }
  if (gTermiosChanged != 0) {
    (void)SetTermios(gSaved);
    gTermiosChanged = 0;
  }
  errno = savedErrno;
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
  GiveBack();
}

void SuspendRawModeForSignal() noexcept {
  GiveBack();
}

void ResumeRawModeForSignal() noexcept {
  if (gRawWanted == 0) return;
  const int savedErrno = errno;
  gTermiosChanged = 1;
  Fence();
  (void)SetTermios(gRaw);
  // The main loop switches autowrap off again when it repaints.
  gModesChanged = 1;
  errno = savedErrno;
}
