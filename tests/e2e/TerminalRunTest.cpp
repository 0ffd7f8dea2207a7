// The run in a real terminal: what it does to the terminal's settings, the screen it leaves,
// the streams and the status, on a normal end, on every termination signal and on bad terminals.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <regex>
#include <string>

#include "TerminalTest.h"
#include "support/SttyFlags.h"

namespace {

using TerminalRun = TerminalTest;

TEST_F(TerminalRun, NormalRunLeavesABlankScreenAndTheSettingsAsTheyWere) {
  // Standard input and output redirected: the form is on the terminal all the same.
  TmuxOptions options;
  options.inputFromNull = true;
  const TmuxSession& session = Start(options);
  AnswerTheForm(session);
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_EQ(session.Stdout(), "");
  EXPECT_EQ(session.Stderr(), "");
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  EXPECT_TRUE(IsBlank(session.Screen())) << session.Screen();
  // No colour is left anywhere on the screen: it is in the terminal's own colours, as before.
  const std::string colours = session.ScreenWithColours();
  EXPECT_TRUE(IsBlank(colours)) << ::testing::PrintToString(colours);
  EXPECT_EQ(session.Cursor(), (CursorPosition{0, 0}));
  EXPECT_TRUE(std::filesystem::exists(session.WorkDirectory() + "/LOTTO.SET"));
}

TEST_F(TerminalRun, AFileFailureReportsBehindTheFormAndGivesTheTerminalBack) {
  const TmuxSession& session = Start();
  // A directory where the settings file belongs: the data files cannot be written.
  std::filesystem::create_directory(session.WorkDirectory() + "/LOTTO.SET");
  AnswerTheForm(session);
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 5) << session.Stderr();
  EXPECT_TRUE(std::regex_match(session.Stdout(),
                               std::regex("Runtime error 005 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
      << session.Stdout();
  EXPECT_EQ(CountLines(session.Stderr()), 1) << session.Stderr();
  EXPECT_NE(session.Stderr().find("LOTTO.SET"), std::string::npos) << session.Stderr();
  EXPECT_NE(session.Stderr().find("(runtime error 5)"), std::string::npos) << session.Stderr();
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  // The form stays, the cursor right behind its last words.
  EXPECT_NE(session.Row(22).find("CREATING FILES.."), std::string::npos) << session.Screen();
  EXPECT_NE(session.Screen().find(kFirstPrompt), std::string::npos) << session.Screen();
  EXPECT_EQ(session.Cursor(), (CursorPosition{50, 22}));
  EXPECT_EQ(FilesIn(session.WorkDirectory()), std::vector<std::string>{"LOTTO.SET"});
}

TEST_F(TerminalRun, WhileTheFormWaitsTheTerminalIsRaw) {
  const TmuxSession& session = Start();
  ASSERT_TRUE(session.WaitForText(kFirstPrompt)) << session.Screen();
  const std::string words = session.SttyWordsNow();
  for (const char* flag :
       {"-icanon", "-echo", "-isig", "-ixon", "-ixoff", "-iexten", "-icrnl", "-inlcr", "-igncr"}) {
    EXPECT_TRUE(HasFlag(words, flag)) << flag << "\n" << words;
  }
}

TEST_F(TerminalRun, SignalKeysAndFlowControlKeysDoNothingAtThePrompt) {
  const TmuxSession& session = Start();
  ASSERT_TRUE(session.WaitForText(kFirstPrompt)) << session.Screen();
  // Ctrl-C, Ctrl-Z, Ctrl-\, Ctrl-Q, Ctrl-V, Ctrl-O; then Ctrl-S, which must reach the editor
  // (it removes the X) rather than stop the terminal's output.
  session.SendBytes("\x03\x1a\x1c\x11\x16\x0f");
  session.SendBytes("OHIOX\x13\r");
  ASSERT_TRUE(session.WaitForText(kSecondPrompt)) << session.Screen();
  EXPECT_FALSE(session.ExitStatus().has_value());
  const std::string screen = session.Screen();
  EXPECT_NE(screen.find(": OHIO"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("OHIOX"), std::string::npos) << screen;
  EXPECT_EQ(screen.find('^'), std::string::npos) << screen;
}

TEST_F(TerminalRun, ALoneEscClearsTheLineAndAnArrowKeyIsIgnoredWhole) {
  const TmuxSession& session = Start();
  ASSERT_TRUE(session.WaitForText(kFirstPrompt)) << session.Screen();
  session.SendBytes("XX");
  ASSERT_TRUE(session.WaitForText(": XX"));
  // Nothing follows the Esc: after the escape delay it is the Esc key.
  session.SendBytes("\x1b");
  ASSERT_TRUE(session.WaitUntil([&] {
    return session.Cursor() == CursorPosition{46, 5};
  })) << session.Screen();
  // Cursor keys in their xterm, vt220 and Linux-console forms.
  session.SendBytes("OH\x1b[D\x1bOD\x1b[1;5C\x1b[[AIO\r");
  ASSERT_TRUE(session.WaitForText(kSecondPrompt)) << session.Screen();
  const std::string screen = session.Screen();
  EXPECT_NE(screen.find(": OHIO\n"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("XX"), std::string::npos) << screen;
}

TEST_F(TerminalRun, KeysArrivingTogetherAreAllTaken) {
  const TmuxSession& session = Start();
  ASSERT_TRUE(session.WaitForText(kFirstPrompt)) << session.Screen();
  std::string keys;
  for (const std::string& answer : questiontable::TypedAnswers(questiontable::kOhioSet, {"Y"})) {
    keys += answer + "\r";
  }
  session.SendBytes(keys);
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_TRUE(std::filesystem::exists(session.WorkDirectory() + "/WHEEL.LST"));
}

TEST_F(TerminalRun, RedirectedOutputStaysEmptyWhileTheFormIsShown) {
  const TmuxSession& session = Start();
  ASSERT_TRUE(session.WaitForText(kFirstPrompt)) << session.Screen();
  EXPECT_EQ(session.Cursor(), (CursorPosition{46, 5}));
  EXPECT_EQ(session.Stdout(), "");
  EXPECT_EQ(session.Stderr(), "");
}

struct TerminationSignal {
  const char* name;
  int signal;
  int status;  // as the shell reports it: 128 + n for death by signal n
};

// Shown in test listings as its name rather than as raw bytes.
void PrintTo(const TerminationSignal& row, std::ostream* out) {
  *out << row.name;
}

class TerminationSignalRun : public TerminalTest,
                             public ::testing::WithParamInterface<TerminationSignal> {};

TEST_P(TerminationSignalRun, GivesTheTerminalBackAndEndsWithTheConventionalStatus) {
  const TerminationSignal& ending = GetParam();
  const TmuxSession& session = Start();
  ASSERT_TRUE(session.WaitForText(kFirstPrompt)) << session.Screen();
  session.SendBytes("OH");
  ASSERT_TRUE(session.WaitForText(": OH"));
  session.Signal(ending.signal);
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), ending.status);
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  EXPECT_EQ(session.Stdout(), "");
  EXPECT_TRUE(FilesIn(session.WorkDirectory()).empty());
  // Left as a normal end leaves it: nothing of the form, the cursor top left for the shell.
  EXPECT_TRUE(IsBlank(session.Screen())) << session.Screen();
  EXPECT_EQ(session.Cursor(), (CursorPosition{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalRun,
                         ::testing::Values(TerminationSignal{"SIGTERM", SIGTERM, 128 + SIGTERM},
                                           TerminationSignal{"SIGINT", SIGINT, 128 + SIGINT},
                                           TerminationSignal{"SIGHUP", SIGHUP, 128 + SIGHUP},
                                           TerminationSignal{"SIGQUIT", SIGQUIT, 128 + SIGQUIT},
                                           TerminationSignal{"SIGSEGV", SIGSEGV, 128 + SIGSEGV},
                                           TerminationSignal{"SIGABRT", SIGABRT, 128 + SIGABRT}),
                         [](const auto& row) { return std::string(row.param.name); });

struct UnusableTerminalType {
  const char* name;
  std::optional<std::string> term;
};

// Shown in test listings as its name rather than as raw bytes.
void PrintTo(const UnusableTerminalType& row, std::ostream* out) {
  *out << row.name;
}

class UnusableTerminalRun : public TerminalTest,
                            public ::testing::WithParamInterface<UnusableTerminalType> {};

TEST_P(UnusableTerminalRun, SaysSoInOneLineAndShowsAndWritesNothing) {
  TmuxOptions options;
  options.environment = {{"TERM", GetParam().term}};
  const TmuxSession& session = Start(options);
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 1);
  EXPECT_EQ(session.Stdout(), "");
  EXPECT_EQ(CountLines(session.Stderr()), 1) << session.Stderr();
  for (const char* words :
       {"there is no terminal", "TERM", "ssh -t", "--plain", "answer options"}) {
    EXPECT_NE(session.Stderr().find(words), std::string::npos)
        << words << " in " << session.Stderr();
  }
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  EXPECT_TRUE(IsBlank(session.Screen())) << session.Screen();
  EXPECT_TRUE(FilesIn(session.WorkDirectory()).empty());
}

INSTANTIATE_TEST_SUITE_P(Types, UnusableTerminalRun,
                         ::testing::Values(UnusableTerminalType{"Empty", ""},
                                           UnusableTerminalType{"Unset", std::nullopt}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
