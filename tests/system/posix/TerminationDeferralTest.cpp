// Deferring the termination signals: a signal that comes while they are deferred waits until the
// outermost deferral is released, however deep they nest, and is delivered then; every signal
// that can be held waits, but the program's own faults; releasing more often than deferred
// changes nothing.
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "UsableSignals.h"
#include "system/posix/TerminationDeferral.h"

namespace {

volatile std::sig_atomic_t gDelivered = 0;

void CountDelivery(int) {
  gDelivered = gDelivered + 1;
}

sigset_t CurrentMask() {
  sigset_t mask;
  sigemptyset(&mask);
  (void)::sigprocmask(SIG_SETMASK, nullptr, &mask);
  return mask;
}

class TerminationDeferral : public ::testing::Test {
 protected:
  void SetUp() override {
    struct sigaction action {};
    action.sa_handler = CountDelivery;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous_), 0);
    gDelivered = 0;
  }
  void TearDown() override { ::sigaction(SIGUSR1, &previous_, nullptr); }

 private:
  struct sigaction previous_ {};
};

TEST_F(TerminationDeferral, ASignalWaitsUntilTheOutermostDeferralIsReleased) {
  const sigset_t before = CurrentMask();
  DeferTerminationSignals();
  DeferTerminationSignals();
  (void)::raise(SIGUSR1);
  EXPECT_EQ(gDelivered, 0);
  AllowTerminationSignals();
  EXPECT_EQ(gDelivered, 0) << "an inner deferral released is still a deferral";
  AllowTerminationSignals();
  EXPECT_EQ(gDelivered, 1);
  AllowTerminationSignals();
  const sigset_t after = CurrentMask();
  for (const int signal : UsableSignals()) {
    EXPECT_EQ(sigismember(&after, signal), sigismember(&before, signal)) << "signal " << signal;
  }
}

TEST_F(TerminationDeferral, HoldsEverySignalButTheUnblockableAndTheProgramsOwnFaults) {
  DeferTerminationSignals();
  const sigset_t held = CurrentMask();
  AllowTerminationSignals();
  for (const int signal : UsableSignals()) {
    const bool passes = signal == SIGKILL || signal == SIGSTOP || signal == SIGSEGV ||
                        signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
    EXPECT_EQ(sigismember(&held, signal) == 1, !passes) << "signal " << signal;
  }
}

}  // namespace
