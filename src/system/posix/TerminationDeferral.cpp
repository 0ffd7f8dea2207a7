// The signal mask for the length of a commit, and the one before it.
#include "system/posix/TerminationDeferral.h"

#include <csignal>
#include <initializer_list>

namespace {

sigset_t gBefore;
int gDepth = 0;

}  // namespace

void DeferTerminationSignals() noexcept {
  if (gDepth++ > 0) return;
  sigset_t held;
  sigfillset(&held);
  for (const int signal : {SIGKILL, SIGSTOP, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
    sigdelset(&held, signal);
  }
  (void)::sigprocmask(SIG_BLOCK, &held, &gBefore);
}

void AllowTerminationSignals() noexcept {
  if (gDepth == 0 || --gDepth > 0) return;
  // A signal that came meanwhile is delivered here, before this returns.
  (void)::sigprocmask(SIG_SETMASK, &gBefore, nullptr);
}
