// The stop, continue and resize handlers and the self-pipe. Which events happened is kept in
// sig_atomic_t flags; the pipe only wakes poll(), so a full pipe loses nothing.
#include "console/posix/TerminalSignals.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console/TerminalErrors.h"
#include "console/posix/TerminalRawMode.h"
#include "system/posix/LinuxCalls.h"
#include "system/posix/SignalAction.h"
#include "system/posix/SystemMessage.h"

namespace {

int gWakeRead = -1;
int gWakeWrite = -1;
volatile std::sig_atomic_t gResized = 0;
volatile std::sig_atomic_t gContinued = 0;

void Wake() noexcept {
  const char byte = 0;
  (void)!::write(gWakeWrite, &byte, 1);
}

void StopBySignal(int) noexcept {
  const int savedErrno = errno;
  SuspendRawModeForSignal();
  SetSignalAction(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  (void)::raise(SIGTSTP);
  // The process stops here once SIGTSTP is unblocked, and goes on after SIGCONT.
  (void)::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  SetSignalAction(SIGTSTP, StopBySignal);
  // In an orphaned process group (the program run straight in a tmux or screen window, or left
  // behind by its shell) the kernel discards the stop and no SIGCONT follows, so the terminal is
  // taken back here too: otherwise the form would go on reading keys in cooked mode. After a
  // real stop this repeats what the SIGCONT handler has just done.
  ResumeRawModeForSignal();
  gContinued = 1;
  Wake();
  errno = savedErrno;
}

void ContinueBySignal(int) noexcept {
  const int savedErrno = errno;
  ResumeRawModeForSignal();
  gContinued = 1;
  Wake();
  errno = savedErrno;
}

void ResizeBySignal(int) noexcept {
  const int savedErrno = errno;
  gResized = 1;
  Wake();
  errno = savedErrno;
}

}  // namespace

void InstallTerminalSignals() {
  if (gWakeRead >= 0) return;
  int ends[2];
  if (MakeWakePipe(ends) != 0) {
    const int error = errno;
    throw TerminalUnavailable(WithSystemReason("cannot make the signal pipe", error), error);
  }
  gWakeRead = ends[0];
  gWakeWrite = ends[1];
  if (!SignalIgnored(SIGTSTP)) SetSignalAction(SIGTSTP, StopBySignal);
  SetSignalAction(SIGCONT, ContinueBySignal);
  SetSignalAction(SIGWINCH, ResizeBySignal);
}

int SignalWakeFd() noexcept {
  return gWakeRead;
}

SignalEvents TakeSignalEvents() noexcept {
  char drain[64];
  while (gWakeRead >= 0 && ::read(gWakeRead, drain, sizeof drain) > 0) {
  }
  SignalEvents events;
  if (gResized != 0) {
    gResized = 0;
    events.resized = true;
  }
  if (gContinued != 0) {
    gContinued = 0;
    events.continued = true;
  }
  return events;
}
