// The terminal's calls failing under the form, each as a user would meet it: the program ends with
// one line and status 1, its terminal given back as it was, and no data file written. A real
// terminal fails this way rarely and at moments nobody chooses, so strace makes the very call fail
// (its fault injection, on the calls that go to /dev/tty alone), attached at the prompt for the
// reads and writes of the running form, and from the start for the settings that make it raw. A
// terminal that reports no size at all (a serial line's 0x0) is a real pseudo-terminal's.
#include <csignal>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "FormDriver.h"
#include "TerminalTest.h"
#include "TraceAttachment.h"
#include "support/QuestionTable.h"
#include "support/ScratchDirectory.h"
#include "support/WholeFile.h"
#include "support/posix/PtyProgram.h"

namespace {

using formdriver::kNewYork;

// strace's filter: the program's terminal alone, never its standard streams or its files.
const std::vector<std::string> kTerminalAlone = {"-P", "/dev/tty"};

// A sanitized program's leak check cannot run under ptrace, and would add its own lines.
TmuxOptions TraceableRun() {
  TmuxOptions options;
  options.environment = {{"ASAN_OPTIONS", "detect_leaks=0"}};
  return options;
}

struct FailingCall {
  const char* name;
  const char* call;  // the system call that fails, once, on the terminal
};

// Shown in test listings as its name.
void PrintTo(const FailingCall& row, std::ostream* out) {
  *out << row.name;
}

class FailingTerminalCall : public formdriver::FormTest,
                            public ::testing::WithParamInterface<FailingCall> {};

// A key typed at the second question is read, then echoed: one of the two fails.
TEST_P(FailingTerminalCall, EndsTheRunInOneLineWithTheTerminalGivenBack) {
  const FailingCall& row = GetParam();
  if (!TraceAttachment::Available()) GTEST_SKIP() << "strace is not installed";
  const TmuxSession& session = Start(TraceableRun());
  ASSERT_TRUE(Answer(kNewYork, 0, 1));
  ASSERT_TRUE(WaitForQuestion(1));
  const TraceAttachment trace(session.ProgramPid(), kTerminalAlone,
                              {"-e", std::string("trace=") + row.call, "-e",
                               std::string("inject=") + row.call + ":error=EIO:when=1"});
  if (!trace.Attached()) GTEST_SKIP() << "strace cannot attach here: " << trace.Log();
  session.SendBytes("4");

  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 1);
  EXPECT_EQ(session.Stderr(), "lotto-setup: lost the terminal: Input/output error\n");
  EXPECT_EQ(session.Stdout(), "");
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  EXPECT_TRUE(DataFileNames().empty());
}

INSTANTIATE_TEST_SUITE_P(Calls, FailingTerminalCall,
                         ::testing::Values(FailingCall{"ReadFails", "read"},
                                           FailingCall{"WriteFails", "write"}),
                         [](const auto& row) { return std::string(row.param.name); });

// The program under strace from its start, its terminal's ioctls traced into `trace`, and the
// `failing`-th of them made to fail when it is given.
TmuxOptions UnderStrace(const std::string& trace, std::optional<int> failing) {
  TmuxOptions options = TraceableRun();
  options.command = {"strace", "-f", "-o", trace};
  options.command.insert(options.command.end(), kTerminalAlone.begin(), kTerminalAlone.end());
  options.command.insert(options.command.end(), {"-e", "trace=ioctl"});
  if (failing) {
    options.command.insert(options.command.end(),
                           {"-e", "inject=ioctl:error=EIO:when=" + std::to_string(*failing)});
  }
  options.command.emplace_back(LOTTO_SETUP_PATH);
  return options;
}

using TerminalSettingsRefused = formdriver::FormTest;

// The settings that make the terminal raw are refused: the form would read lines with the
// terminal's echo, so it does not start.
TEST_F(TerminalSettingsRefused, TheFormDoesNotStartAndTheTerminalIsAsItWas) {
  if (!TraceAttachment::Available()) GTEST_SKIP() << "strace is not installed";
  const ScratchDirectory scratch("lotto-ioctls");
  const std::string calls = scratch.String() + "/ioctls";
  // Which of the terminal's ioctls sets the settings: counted on a run that fails nothing, since
  // the C library may read them first.
  int setting = 0;
  {
    const TmuxSession& counted = Start(UnderStrace(calls, std::nullopt));
    if (!counted.WaitForText(kFirstPrompt) && counted.Stderr().starts_with("strace:")) {
      GTEST_SKIP() << "strace cannot trace here: " << counted.Stderr();
    }
    ASSERT_TRUE(counted.WaitForText(kFirstPrompt)) << counted.Screen();
    std::istringstream lines(WholeFile(calls));
    int index = 0;
    for (std::string line; std::getline(lines, line) && setting == 0;) {
      if (line.find("ioctl(") == std::string::npos) continue;
      ++index;
      if (line.find("TCSETS") != std::string::npos) setting = index;
    }
    ASSERT_GT(setting, 0) << WholeFile(calls);
  }

  const TmuxSession& session = Start(UnderStrace("/dev/null", setting));
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 1);
  EXPECT_EQ(session.Stderr(),
            "lotto-setup: cannot set the terminal's settings: Input/output error\n");
  EXPECT_EQ(session.Stdout(), "");
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  EXPECT_TRUE(IsBlank(session.Screen())) << session.Screen();
  EXPECT_TRUE(DataFileNames().empty());
}

// A terminal that reports its size as 0x0, as a serial line does, is taken for 80x25: the form,
// not the notice that asks for a larger window, and the run goes through.
TEST(TerminalWithoutASize, IsTakenForEightyByTwentyFive) {
  const ScratchDirectory work("lotto-nosize");
  PtyOptions options;
  options.command = {LOTTO_SETUP_PATH};
  options.environment = {{"TERM", "xterm"}};
  options.directory = work.String();
  options.columns = 0;
  options.rows = 0;
  PtyProgram program(options);
  const std::vector<std::string> answers =
      questiontable::TypedAnswers(questiontable::kNewYorkSet, {"Y"});
  for (int step = 0; step <= questiontable::kConfirmation; ++step) {
    ASSERT_TRUE(program.ReadUntil(questiontable::PromptWords(step))) << program.Output();
    program.Type(answers.at(static_cast<std::size_t>(step)) + "\r");
  }
  EXPECT_EQ(program.WaitForExit(), 0) << program.Stderr();
  EXPECT_EQ(program.Output().find("Please make this window"), std::string::npos);
  EXPECT_EQ(FilesIn(work.String()).size(), 7U);
}

}  // namespace
