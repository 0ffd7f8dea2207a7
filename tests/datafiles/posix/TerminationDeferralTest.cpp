// Termination signals deferred while the data files change names: a signal sent while the set goes
// into place is delivered once it is whole, every signal that can end the process waits then,
// and the program's own faults never do.
#include <csignal>
#include <string>

#include "DataFileSets.h"
#include "ScriptedFileCalls.h"
#include "datafiles/DataFiles.h"
#include "support/ScratchDirectoryTest.h"

namespace {

// Raises SIGUSR1 from inside a run, just before its first rename, and checks that the handler's
// count stays 0 through the renames and is 1 once CreateDataFiles has returned. The same hook
// copies the signal mask in force at that moment, which is then checked signal by signal, and the
// mask after the run is compared with the one before it.
volatile std::sig_atomic_t gDelivered = 0;

void CountDelivery(int) {
  gDelivered = gDelivered + 1;
}

class TerminationDeferralTest : public ScratchDirectoryTest {
 protected:
  // The handler must be in place before the signal is raised, since SIGUSR1 ends the process by
  // default.
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    struct sigaction action {};
    action.sa_handler = CountDelivery;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous_), 0);
    gDelivered = 0;
  }
  void TearDown() override {
    ::sigaction(SIGUSR1, &previous_, nullptr);
    ScratchDirectoryTest::TearDown();
  }

 private:
  struct sigaction previous_ {};
};

TEST_F(TerminationDeferralTest, ASignalDuringTheRenamesTakesEffectOnceTheSetIsInPlace) {
  WriteFiles(OldFiles());
  sigset_t before;
  ASSERT_EQ(::sigprocmask(SIG_SETMASK, nullptr, &before), 0);
  ScriptedFileCalls probe;
  int renames = 0;
  int deliveredDuringRenames = 0;
  sigset_t held;
  sigemptyset(&held);
  // Runs before the real rename. Were the signal not blocked, raise would return only after the
  // handler had run, and each of the 7 renames would add 1, giving 7 instead of 0.
  probe.before = [&](const ScriptedFileCalls::Call& call) {
    if (call.operation != "rename") return;
    if (renames++ == 0) {
      ::sigprocmask(SIG_SETMASK, nullptr, &held);
      ::raise(SIGUSR1);
    }
    deliveredDuringRenames += gDelivered;
  };
  PrepareRun(49, 6);
  CreateDataFiles(gLotterySettings);
  EXPECT_EQ(renames, 7);
  EXPECT_EQ(deliveredDuringRenames, 0);
  EXPECT_EQ(gDelivered, 1);
  EXPECT_EQ(ReadAll(), ExpectedNewFiles(49, 6));

  struct Row {
    int signal;
    bool heldBack;
    const char* reason;
  };
  const Row rows[] = {
      {SIGINT, true, "Ctrl-C"},
      {SIGTERM, true, "the usual request to end"},
      {SIGHUP, true, "the terminal hung up"},
      {SIGQUIT, true, "Ctrl-\\"},
      {SIGALRM, true, "a timer, which ends the process by default"},
      {SIGXCPU, true, "a processor time limit"},
      {SIGRTMIN, true, "a real-time signal"},
      {SIGTSTP, true, "a stop waits for the set too"},
      {SIGSEGV, false, "a fault of the program's own is delivered at once"},
      {SIGBUS, false, "likewise"},
      {SIGFPE, false, "likewise"},
      {SIGILL, false, "likewise"},
  };
  // `held` starts empty, so a run without renames fails the rows that expect a signal to be held.
  for (const Row& row : rows) {
    EXPECT_EQ(sigismember(&held, row.signal) == 1, row.heldBack) << row.reason;
  }
  sigset_t after;
  ASSERT_EQ(::sigprocmask(SIG_SETMASK, nullptr, &after), 0);
  // Compared with `before` rather than with an empty mask, as the test process may have started
  // with signals blocked.
  for (int signal = 1; signal < SIGRTMAX; ++signal) {
    EXPECT_EQ(sigismember(&after, signal), sigismember(&before, signal)) << signal;
  }
}

}  // namespace
