// The signal handlers and the self-pipe. Which events happened is kept in sig_atomic_t flags;
// the pipe only wakes poll(), so a full pipe loses nothing.
#include "console/posix/TerminalSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console/TerminalErrors.h"
#include "console/posix/TerminalRawMode.h"
#include "system/posix/EndingSignals.h"
#include "system/posix/SystemMessage.h"

namespace {

EndingCleanup gCleanup = nullptr;
int gWakeRead = -1;
int gWakeWrite = -1;
volatile std::sig_atomic_t gResized = 0;
volatile std::sig_atomic_t gContinued = 0;

void Wake() noexcept {
  const char byte = 0;
  (void)!::write(gWakeWrite, &byte, 1);
}

void SetHandler(int signal, void (*handler)(int), const sigset_t* blocked = nullptr) noexcept {
  struct sigaction action {};
  action.sa_handler = handler;
  if (blocked != nullptr) {
    action.sa_mask = *blocked;
  } else {
    sigemptyset(&action.sa_mask);
  }
  action.sa_flags = SA_RESTART;
  (void)::sigaction(signal, &action, nullptr);
}

// The signals an ending handler defers (blocks) while it runs: the other ending signals, so that a
// second one does not cut the restore short; the stop signals, so that nothing stops the process
// while it ends; and SIGCONT, whose handler would take raw mode again. A job stopped in the
// background is ended by a signal and SIGCONT together (kill %1, timeout): its continue handler
// must not run inside the ending handler, where SIGTTOU is deferred and would let it change a
// terminal that is not the job's. With SIGTTOU deferred, the settings restored on a terminal that
// another job has taken between the foreground check and the call change it instead of stopping the
// process.
sigset_t DeferredWhileEnding() noexcept {
  sigset_t deferred = EndingSignalSet();
  for (const int signal : {SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT}) sigaddset(&deferred, signal);
  return deferred;
}

// Raised by the processor or the kernel for what the program itself did (a fault, abort(), a
// breakpoint, a forbidden system call), and delivered then even where ignored: answered always.
bool IsFault(int signal) noexcept {
  return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL ||
         signal == SIGABRT || signal == SIGTRAP || signal == SIGSYS;
}

void EndBySignal(int signal) noexcept {
  const int savedErrno = errno;
  LeaveRawModeForEnding();
  if (gCleanup != nullptr) gCleanup();
  // An interrupt ends the process by SIGINT like every other ending signal, so that a shell
  // running it in a loop or a script sees the interrupt and stops too. Nothing is written after
  // the "^C" a line read by the terminal itself (the plain dialogue) echoes: the shell that
  // sees the interrupt ends that line itself, as it does for cat.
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
    const int error = errno;
    throw TerminalUnavailable(WithSystemReason("cannot make the signal pipe", error), error);
  }
  gWakeRead = ends[0];
  gWakeWrite = ends[1];

  const sigset_t deferred = DeferredWhileEnding();
  for (const int signal : EndingSignals()) {
    if (IsFault(signal) || !IgnoredAtStart(signal)) SetHandler(signal, EndBySignal, &deferred);
  }
  if (!IgnoredAtStart(SIGTSTP)) SetHandler(SIGTSTP, StopBySignal);
  SetHandler(SIGCONT, ContinueBySignal);
  SetHandler(SIGWINCH, ResizeBySignal);
  // A closed pipe and a file-size limit show as the failed writes they are.
  SetHandler(SIGPIPE, SIG_IGN);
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
