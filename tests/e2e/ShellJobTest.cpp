// The form as a job of an interactive shell with job control, the way a user meets stops and
// continues: bash (without line editing, so that it reads its lines through the terminal's own
// echo) runs the program, the program is stopped from outside, the shell gets its terminal back
// and runs commands, and `fg` brings the form back. In the background (`bg`) it may not take the
// terminal: it is stopped again (by SIGTTOU) before it draws.
// A job started in the background of a shell that has gone (its group orphaned) can never have
// the terminal, and says so.
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "FormDriver.h"
#include "ProcessWatch.h"
#include "TerminalTest.h"
#include "support/WholeFile.h"

namespace {

using formdriver::kNewYork;
using namespace std::chrono_literals;

constexpr std::string_view kShellPrompt = "SHELL> ";
// The prompt as the pane's text shows it, trailing blank cut.
constexpr std::string_view kShellPromptShown = "SHELL>";
// The form's header, on the screen whenever the form is drawn.
constexpr std::string_view kFormHeader = "ZAV LOTTO SETUP";

// A file beside the work directory, whole; empty while it is missing.
// An interactive bash on the pane's terminal, its prompt and its job notices on the terminal.
TmuxOptions InteractiveShell() {
  TmuxOptions options;
  options.command = {"sh", "-c", "exec bash --norc --noprofile --noediting -i 2>&1"};
  options.outputOnTerminal = true;
  options.environment = {{"PS1", std::string(kShellPrompt)}, {"HISTFILE", "/dev/null"}};
  return options;
}

// The command line a user types for the job: the program, its pid and standard error beside the
// work directory, where the test reads them.
std::string JobCommand() {
  return std::string(R"(sh -c 'echo $$ > ../job-pid; exec "$0" 2> ../job-stderr' )") +
         LOTTO_SETUP_PATH + "\r";
}

// Ends what is left of a job whose shell has gone, however the test ends: no shell or pane takes
// it down with it. The job's process group is the one of the process in `pidFile`.
class OrphanedJob {
 public:
  explicit OrphanedJob(std::string pidFile) : pidFile_(std::move(pidFile)) {}
  OrphanedJob(const OrphanedJob&) = delete;
  OrphanedJob& operator=(const OrphanedJob&) = delete;
  ~OrphanedJob() {
    const pid_t pid = PidInFile(pidFile_);
    if (pid <= 0) return;
    const pid_t group = ::getpgid(pid);
    if (group > 1 && group != ::getpgrp()) ::kill(-group, SIGKILL);
  }

 private:
  std::string pidFile_;
};

// True when the two screens look the same to a user: every cell's character and background, and
// the foreground of every cell that is not blank.
bool LookTheSame(const formdriver::ColouredScreen& a, const formdriver::ColouredScreen& b) {
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const formdriver::Cell one = a.At(column, row);
      const formdriver::Cell other = b.At(column, row);
      if (one.character != other.character || one.background != other.background ||
          (one.character != ' ' && one.foreground != other.foreground)) {
        return false;
      }
    }
  }
  return true;
}

class ShellJob : public formdriver::FormTest {
 protected:
  [[nodiscard]] std::string SessionFile(const std::string& name) const {
    return std::filesystem::path(Session().WorkDirectory()).parent_path().string() + "/" + name;
  }

  // Types `command` at the shell's prompt and waits for `answer` to show: the shell has the
  // terminal and reads what is typed.
  [[nodiscard]] ::testing::AssertionResult ShellAnswers(const std::string& command,
                                                        std::string_view answer) const {
    Session().SendBytes(command + "\r");
    if (Session().WaitForText(answer)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the shell never answered " << command << "\n"
                                         << Session().Screen();
  }

  // The job's pid, once it has started.
  [[nodiscard]] pid_t JobPid() const {
    pid_t pid = -1;
    (void)TmuxSession::WaitUntil([&] { return (pid = PidInFile(SessionFile("job-pid"))) > 0; });
    return pid;
  }

  // Waits for the job's program to end, which the job writes to job-status, and expects the
  // status 1 and `words` as the whole of its standard error (job-stderr).
  void ExpectTheJobToEndSaying(const std::string& words) const {
    ASSERT_TRUE(TmuxSession::WaitUntil([&] {
      return !WholeFile(SessionFile("job-status")).empty();
    })) << Session().Screen();
    EXPECT_EQ(WholeFile(SessionFile("job-status")), "1\n");
    EXPECT_EQ(WholeFile(SessionFile("job-stderr")), words);
  }
};

struct StopRow {
  const char* name;
  int signal;                     // what stops it, sent from outside
  bool continuedInTheBackground;  // `bg` before `fg`
};

// Shown in test listings as its name.
void PrintTo(const StopRow& row, std::ostream* out) {
  *out << row.name;
}

class StoppedJob : public ShellJob, public ::testing::WithParamInterface<StopRow> {};

TEST_P(StoppedJob, GivesTheShellItsTerminalAndFgBringsTheWholeFormBack) {
  const StopRow& row = GetParam();
  const TmuxSession& session = Start(InteractiveShell());
  ASSERT_TRUE(session.WaitForText(kShellPromptShown)) << session.Screen();
  session.SendBytes(JobCommand());
  const pid_t pid = JobPid();
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(Answer(kNewYork, 0, 2));
  ASSERT_TRUE(WaitForQuestion(2));
  const formdriver::ColouredScreen form = Screen();
  const CursorPosition cursor = session.Cursor();
  const std::string raw = session.SttyNow();

  ::kill(pid, row.signal);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return IsStopped(pid); }));
  ASSERT_TRUE(session.WaitForText("Stopped")) << session.Screen();
  // The shell reads lines with the terminal's echo again, and runs them.
  ASSERT_TRUE(ShellAnswers("echo TYPED-$((6 * 7))", "TYPED-42"));
  const std::string cooked = session.SttyWordsNow();
  EXPECT_NE(cooked.find(" icanon"), std::string::npos) << cooked;
  EXPECT_NE(cooked.find(" echo "), std::string::npos) << cooked;
  if (row.signal == SIGTSTP) {
    // The stop is the program's own to answer: the window is left to the shell as at an end.
    EXPECT_EQ(session.Screen().find(kFormHeader), std::string::npos) << session.Screen();
  }

  if (row.continuedInTheBackground) {
    session.SendBytes("bg\r");
    ASSERT_TRUE(session.WaitForText("&\n")) << session.Screen();
    // Continued, it asks for the terminal before it draws, and is stopped for it at once.
    ASSERT_TRUE(TmuxSession::WaitUntil([&] { return IsStopped(pid); }, 5000ms))
        << "runs in the background\n"
        << session.Screen();
    if (row.signal == SIGTSTP) {
      EXPECT_EQ(session.Screen().find(kFormHeader), std::string::npos)
          << "drawn from the background\n"
          << session.Screen();
    }
    ASSERT_TRUE(ShellAnswers("echo STILL-$((6 * 7))", "STILL-42"));
    EXPECT_TRUE(IsStopped(pid));
  }

  session.SendBytes("fg\r");
  EXPECT_TRUE(TmuxSession::WaitUntil([&] { return LookTheSame(Screen(), form); }))
      << "the form is not drawn again whole:\n"
      << Screen().Describe() << "\nbefore the stop:\n"
      << form.Describe();
  EXPECT_EQ(session.Cursor(), cursor);
  EXPECT_EQ(session.SttyNow(), raw);
  ASSERT_TRUE(Answer(kNewYork, 2));
  ASSERT_TRUE(Confirm("Y"));
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return HasEnded(pid); })) << session.Screen();
  ASSERT_TRUE(ShellAnswers("echo STATUS:$?", "STATUS:0"));
  EXPECT_TRUE(HoldsTheNewYorkSet());
  EXPECT_EQ(WholeFile(SessionFile("job-stderr")), "");
}

INSTANTIATE_TEST_SUITE_P(
    Stops, StoppedJob,
    ::testing::Values(StopRow{"SigtstpThenFg", SIGTSTP, false},
                      StopRow{"SigtstpThenBgThenFg", SIGTSTP, true},
                      // Nothing catches SIGSTOP: the shell takes its terminal back itself.
                      StopRow{"SigstopThenFg", SIGSTOP, false},
                      StopRow{"SigstopThenBgThenFg", SIGSTOP, true}),
    [](const auto& row) { return std::string(row.param.name); });

// Started from a subshell's background, the job outlives the subshell: its process group is
// orphaned, no stop can make it wait for the foreground, and it cannot have the terminal. The
// job waits for the subshell to be gone before it starts the program.
TEST_F(ShellJob, AJobLeftInTheBackgroundByItsShellSaysItCannotHaveTheTerminal) {
  const TmuxSession& session = Start(InteractiveShell());
  ASSERT_TRUE(session.WaitForText(kShellPromptShown)) << session.Screen();
  const std::string settings = session.SttyNow();
  const OrphanedJob job(SessionFile("job-pid"));
  session.SendBytes(
      std::string(R"((echo $BASHPID > ../subshell-pid; sh -c 'echo $$ > ../job-pid; )") +
      R"(while kill -0 $(cat ../subshell-pid) 2> /dev/null; do sleep 0.01; done; )" +
      R"("$0" 2> ../job-stderr; echo $? > ../job-status' )" + LOTTO_SETUP_PATH + " &)\r");
  ExpectTheJobToEndSaying(
      "lotto-setup: the terminal is another job's, and no shell is left to bring this one to "
      "the foreground; run lotto-setup in the foreground\n");
  if (HasFatalFailure()) return;
  EXPECT_EQ(session.Screen().find(kFormHeader), std::string::npos) << session.Screen();
  EXPECT_EQ(session.SttyNow(), settings);
  EXPECT_TRUE(DataFileNames().empty());
  ASSERT_TRUE(ShellAnswers("echo STILL-$((6 * 7))", "STILL-42"));
}

// A stopped job outlives its shell: disowned, with SIGHUP ignored as under nohup, it is continued
// by the kernel once the shell has gone, in a group nobody can bring to the foreground any more.
// It gives up at once, says so, and writes nothing, rather than go on drawing on a terminal that
// is not its own.
TEST_F(ShellJob, AStoppedJobWhoseShellHasGoneSaysItLostTheTerminal) {
  const TmuxSession& session = Start(InteractiveShell());
  ASSERT_TRUE(session.WaitForText(kShellPromptShown)) << session.Screen();
  session.SendBytes(std::string(R"(sh -c 'trap "" HUP; echo $$ > ../job-pid; )") +
                    R"("$0" 2> ../job-stderr; echo $? > ../job-status' )" + LOTTO_SETUP_PATH +
                    "\r");
  const OrphanedJob job(SessionFile("job-pid"));
  const pid_t shell = JobPid();
  ASSERT_GT(shell, 0);
  ASSERT_TRUE(Answer(kNewYork, 0, 2));
  ASSERT_TRUE(WaitForQuestion(2));
  // The program is the job's shell's one child.
  pid_t pid = -1;
  ASSERT_TRUE(TmuxSession::WaitUntil([&] {
    const std::string children = WholeFile("/proc/" + std::to_string(shell) + "/task/" +
                                           std::to_string(shell) + "/children");
    return !children.empty() && (pid = static_cast<pid_t>(std::stol(children))) > 0;
  }));
  // The whole job, as the terminal's Ctrl-Z stops it for a shell.
  ::kill(-shell, SIGTSTP);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return IsStopped(pid) && IsStopped(shell); }));
  ASSERT_TRUE(ShellAnswers("disown", "deleting stopped job")) << session.Screen();
  session.SendBytes("exit\r");
  ExpectTheJobToEndSaying(
      "lotto-setup: lost the terminal to another job, and no shell is left to bring this one "
      "back to the foreground\n");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(DataFileNames().empty());
}

}  // namespace
