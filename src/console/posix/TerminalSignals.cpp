// The signal handlers and the self-pipe. Which events happened is kept in sig_atomic_t flags;
// the pipe only wakes poll(), so a full pipe loses nothing.
#include "console/posix/TerminalSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console/TerminalErrors.h"
#include "console/posix/TerminalRawMode.h"
#include "text/posix/SystemMessage.h"

namespace {

// The status a run ended by Ctrl-C reports (no key can send it here, but kill -INT can).
constexpr int kInterruptedStatus = 255;

EndingCleanup gCleanup = nullptr;
int gWakeRead = -1;
int gWakeWrite = -1;
volatile std::sig_atomic_t gResized = 0;
volatile std::sig_atomic_t gContinued = 0;

void Wake() noexcept {
  const char byte = 0;
  (void)!::write(gWakeWrite, &byte, 1);
}

void SetHandler(int signal, void (*handler)(int)) noexcept {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  (void)::sigaction(signal, &action, nullptr);
}

void EndBySignal(int signal) noexcept {
  const int savedErrno = errno;
  LeaveRawMode();
  if (gCleanup != nullptr) gCleanup();
  if (signal == SIGINT) ::_exit(kInterruptedStatus);
  // Blocked while this handler runs: delivered with the default action as soon as it returns,
  // or at once for a fault, whose instruction runs again.
  SetHandler(signal, SIG_DFL);
  (void)::raise(signal);
  // cppcheck-suppress unreachableCode ; raise returns here, the signal being blocked
  errno = savedErrno;
}

void StopBySignal(int) noexcept {
  const int savedErrno = errno;
  SuspendRawModeForSignal();
  SetHandler(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  (void)::raise(SIGTSTP);
  // The process stops here once SIGTSTP is unblocked, and goes on after SIGCONT.
  (void)::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  SetHandler(SIGTSTP, StopBySignal);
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

bool IgnoredAtStart(int signal) noexcept {
  struct sigaction current {};
  return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

void InstallTerminalSignals(EndingCleanup cleanup) {
  gCleanup = cleanup;
  if (gWakeRead >= 0) return;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw TerminalUnavailable(WithSystemReason("cannot make the signal pipe", errno));
  }
  gWakeRead = ends[0];
  gWakeWrite = ends[1];

  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    if (!IgnoredAtStart(signal)) SetHandler(signal, EndBySignal);
  }
  for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    SetHandler(signal, EndBySignal);
  }
  if (!IgnoredAtStart(SIGTSTP)) SetHandler(SIGTSTP, StopBySignal);
  SetHandler(SIGCONT, ContinueBySignal);
  SetHandler(SIGWINCH, ResizeBySignal);
  SetHandler(SIGPIPE, SIG_IGN);
  // A file-size limit is then the failed write it is (report 101), not the end of the process.
  SetHandler(SIGXFSZ, SIG_IGN);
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
