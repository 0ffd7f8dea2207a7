// The termination signals are exactly those whose default action ends the process, as this system's
// kernel has them, less SIGKILL and the two the program ignores. Each signal is tried in a child
// of its own, with the default action, raised at itself: it ends the child, stops it, or is
// ignored and the child exits by itself.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <set>
#include <vector>

#include "UsableSignals.h"
#include "system/posix/TerminationSignals.h"

namespace {

enum class DefaultAction { kEnds, kStops, kIgnored, kUnknown };

DefaultAction DefaultActionOf(int signal) {
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    (void)::setrlimit(RLIMIT_CORE, &noCore);
    (void)::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    (void)::sigprocmask(SIG_SETMASK, &none, nullptr);
    // An unblocked signal raised at the process itself is delivered before raise returns.
    (void)::raise(signal);
    ::_exit(0);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, WUNTRACED) != child) return DefaultAction::kUnknown;
  if (WIFSTOPPED(status)) {
    ::kill(child, SIGKILL);
    (void)::waitpid(child, &status, 0);
    return DefaultAction::kStops;
  }
  if (WIFSIGNALED(status) && WTERMSIG(status) == signal) return DefaultAction::kEnds;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return DefaultAction::kIgnored;
  return DefaultAction::kUnknown;
}

TEST(TerminationSignals, AreEverySignalWhoseDefaultEndsTheProcessButKillPipeAndFileSize) {
  std::set<int> expected;
  for (const int signal : UsableSignals()) {
    const DefaultAction action = DefaultActionOf(signal);
    ASSERT_NE(action, DefaultAction::kUnknown) << "signal " << signal;
    if (action == DefaultAction::kEnds) expected.insert(signal);
  }
  // Nothing can catch SIGKILL; SIGPIPE and SIGXFSZ are ignored, their writes failing instead.
  for (const int signal : {SIGKILL, SIGPIPE, SIGXFSZ}) expected.erase(signal);

  const std::vector<int> listed = TerminationSignals();
  EXPECT_EQ(std::set<int>(listed.begin(), listed.end()), expected);
  EXPECT_EQ(listed.size(), expected.size()) << "a signal listed twice";
}

TEST(TerminationSignals, TheSetHoldsTheSameSignals) {
  const sigset_t set = TerminationSignalSet();
  const std::vector<int> listed = TerminationSignals();
  for (const int signal : UsableSignals()) {
    const bool inList = std::find(listed.begin(), listed.end(), signal) != listed.end();
    EXPECT_EQ(sigismember(&set, signal) == 1, inList) << "signal " << signal;
  }
}

}  // namespace
