// The termination handlers as the entry installs them: each termination signal runs the entry's
// actions in their order and then ends the process by that very signal; a second signal waits
// for the actions to finish; a signal ignored when the program started stays ignored, but for the
// program's own faults; SIGPIPE and SIGXFSZ are ignored. Each case runs in a child of its own,
// which reports the actions it ran through a pipe.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <functional>
#include <string>

#include "system/TerminationHandlers.h"
#include "system/posix/TerminationSignals.h"

namespace {

int gReport = -1;

void Report(char letter) noexcept {
  (void)!::write(gReport, &letter, 1);
}

void RestoreFirst() noexcept {
  Report('1');
}

void CleanUpSecond() noexcept {
  Report('2');
}

// An action during which another termination signal comes.
void InterruptedByTerm() noexcept {
  Report('t');
  (void)::raise(SIGTERM);
}

constexpr std::array<TerminationAction, 2> kActions = {RestoreFirst, CleanUpSecond};
constexpr std::array<TerminationAction, 2> kInterruptedActions = {InterruptedByTerm, CleanUpSecond};

struct ChildEnd {
  int signal = 0;       // what ended it, or 0 when it exited
  int status = -1;      // its exit status when it exited
  std::string actions;  // what the actions reported, in order
};

// Runs `body` in a child without core dumps, whose actions report through a pipe, and waits for
// its end.
ChildEnd InChild(const std::function<void()>& body) {
  int ends[2];
  if (::pipe(ends) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    gReport = ends[1];
    const rlimit noCore{0, 0};
    (void)::setrlimit(RLIMIT_CORE, &noCore);
    body();
    ::_exit(0);
  }
  ::close(ends[1]);
  ChildEnd end;
  char buffer[64];
  for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
    end.actions.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(ends[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return end;
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  if (WIFEXITED(status)) end.status = WEXITSTATUS(status);
  return end;
}

TEST(TerminationHandlers, EveryTerminationSignalRunsTheActionsInOrderThenEndsByItself) {
  for (const int signal : TerminationSignals()) {
    SCOPED_TRACE("signal " + std::to_string(signal));
    const ChildEnd end = InChild([signal] {
      ASSERT_EQ(InstallTerminationHandlers(kActions), std::nullopt);
      (void)::raise(signal);
    });
    EXPECT_EQ(end.actions, "12");
    EXPECT_EQ(end.signal, signal);
  }
}

TEST(TerminationHandlers, ASecondSignalWaitsUntilTheActionsAreDone) {
  const ChildEnd end = InChild([] {
    ASSERT_EQ(InstallTerminationHandlers(kInterruptedActions), std::nullopt);
    (void)::raise(SIGINT);
  });
  // The first end's actions whole, whatever the second signal does once they are.
  EXPECT_EQ(end.actions.substr(0, 2), "t2");
  EXPECT_NE(end.signal, 0);
}

TEST(TerminationHandlers, ASignalIgnoredAtTheStartStaysIgnoredButAFaultIsAnswered) {
  struct Row {
    int signal;
    const char* actions;
    int endedBy;
    const char* reason;
  };
  const Row rows[] = {
      {SIGHUP, "", 0, "nohup: the run goes on after a hang-up"},
      {SIGINT, "", 0, "a background job of a shell without job control"},
      {SIGTERM, "", 0, "ignored by whoever started the run"},
      {SIGSEGV, "12", SIGSEGV, "the kernel delivers a fault of the program's own all the same"},
      {SIGABRT, "12", SIGABRT, "an abort ends the run whatever was ignored"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    const ChildEnd end = InChild([&row] {
      (void)::signal(row.signal, SIG_IGN);
      ASSERT_EQ(InstallTerminationHandlers(kActions), std::nullopt);
      (void)::raise(row.signal);
    });
    EXPECT_EQ(end.actions, row.actions);
    EXPECT_EQ(end.signal, row.endedBy);
    if (row.endedBy == 0) {
      EXPECT_EQ(end.status, 0);
    }
  }
}

TEST(TerminationHandlers, AClosedPipeAndAFileSizeLimitEndNothing) {
  for (const int signal : {SIGPIPE, SIGXFSZ}) {
    SCOPED_TRACE("signal " + std::to_string(signal));
    const ChildEnd end = InChild([signal] {
      ASSERT_EQ(InstallTerminationHandlers(kActions), std::nullopt);
      (void)::raise(signal);
    });
    EXPECT_EQ(end.actions, "");
    EXPECT_EQ(end.signal, 0);
    EXPECT_EQ(end.status, 0);
  }
}

}  // namespace
