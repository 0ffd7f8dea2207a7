// The standard termination signals named one by one, and the real-time range, whose every signal
// ends the process by default; the handler, and its installation for the entry. SIGIOT, SIGPOLL
// and SIGUNUSED are other names of SIGABRT, SIGIO and SIGSYS; SIGSTKFLT and SIGPWR are Linux's,
// SIGEMT other systems' (Linux's SIGLOST is unused).
#include "system/posix/TerminationSignals.h"

#include <array>
#include <cerrno>
#include <cstddef>

#include "system/TerminationHandlers.h"
#include "system/posix/LinuxCalls.h"
#include "system/posix/SignalAction.h"

namespace {

constexpr std::array kStandardTerminationSignals = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1,
    SIGSEGV,   SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,  SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
};

// The entry's table, set before any handler is installed and never changed after.
const TerminationAction* gActions = nullptr;
std::size_t gActionCount = 0;

// The signals the handler defers (blocks) while it runs: the other termination signals, so that a
// second one does not cut the restore short; the stop signals, so that nothing stops the process
// while it ends; and SIGCONT, whose handler would take raw mode again. A job stopped in the
// background is ended by a signal and SIGCONT together (kill %1, timeout): its continue handler
// must not run inside the termination handler, where SIGTTOU is deferred and would let it change a
// terminal that is not the job's. With SIGTTOU deferred, the settings restored on a terminal that
// another job has taken between the foreground check and the call change it instead of stopping the
// process.
sigset_t DeferredWhileTerminating() noexcept {
  sigset_t deferred = TerminationSignalSet();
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
  for (std::size_t i = 0; i < gActionCount; ++i) gActions[i]();
  // An interrupt ends the process by SIGINT like every other termination signal, so that a shell
  // running it in a loop or a script sees the interrupt and stops too. Nothing is written after
  // the "^C" a line read by the terminal itself (the plain dialogue) echoes: the shell that
  // sees the interrupt ends that line itself, as it does for cat.
  // Blocked while this handler runs: delivered with the default action as soon as it returns,
  // or at once for a fault, whose instruction runs again.
  SetSignalAction(signal, SIG_DFL);
  (void)::raise(signal);
  // cppcheck-suppress unreachableCode ; raise returns here, the signal being blocked
  errno = savedErrno;
}

}  // namespace

std::vector<int> TerminationSignals() {
  std::vector<int> signals(kStandardTerminationSignals.begin(), kStandardTerminationSignals.end());
  const SignalRange realTime = RealTimeSignals();
  for (int signal = realTime.first; signal <= realTime.last; ++signal) signals.push_back(signal);
  return signals;
}

sigset_t TerminationSignalSet() noexcept {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kStandardTerminationSignals) sigaddset(&set, signal);
  const SignalRange realTime = RealTimeSignals();
  for (int signal = realTime.first; signal <= realTime.last; ++signal) sigaddset(&set, signal);
  return set;
}

std::optional<std::string> InstallTerminationHandlers(std::span<const TerminationAction> actions) {
  gActions = actions.data();
  gActionCount = actions.size();
  const sigset_t deferred = DeferredWhileTerminating();
  for (const int signal : TerminationSignals()) {
    if (IsFault(signal) || !SignalIgnored(signal)) SetSignalAction(signal, EndBySignal, &deferred);
  }
  // A closed pipe and a file-size limit show as the failed writes they are.
  SetSignalAction(SIGPIPE, SIG_IGN);
  SetSignalAction(SIGXFSZ, SIG_IGN);
  return std::nullopt;
}
