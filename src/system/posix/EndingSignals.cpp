// The standard ending signals named one by one, and the real-time range, whose every signal ends
// the process by default. SIGIOT, SIGPOLL and SIGUNUSED are other names of SIGABRT, SIGIO and
// SIGSYS; SIGSTKFLT and SIGPWR are Linux's, SIGEMT other systems' (Linux's SIGLOST is unused).
#include "system/posix/EndingSignals.h"

#include <array>

namespace {

constexpr std::array kStandardEndingSignals = {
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

}  // namespace

std::vector<int> EndingSignals() {
  std::vector<int> signals(kStandardEndingSignals.begin(), kStandardEndingSignals.end());
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}

sigset_t EndingSignalSet() noexcept {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kStandardEndingSignals) sigaddset(&set, signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
  return set;
}
