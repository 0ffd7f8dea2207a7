// The plain dialogue in a real terminal that cannot address the cursor (TERM=dumb): the
// program talks on its standard input and output, which are the terminal, line by line in the
// terminal's canonical mode. Everything the terminal receives is recorded from the first byte;
// it must never hold an escape sequence, and the terminal's settings must come back as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "FormDriver.h"
#include "GoldenFiles.h"
#include "TerminalTest.h"
#include "support/SttyFlags.h"
#include "support/WholeFile.h"

namespace {

using formdriver::kConfirmPrompt;
using questiontable::kConfirmation;
using questiontable::kQuestions;
using questiontable::PromptOf;

// The plain set's answers, as typed.
const std::vector<std::string> kOhio = questiontable::TypedAnswers(questiontable::kOhioSet);
const std::string kOhioSettings = questiontable::SettingsFileOf(questiontable::kOhioSet);

// The lines that repeat a set's answers before the confirmation.
std::vector<std::string> RepeatedAnswers(questiontable::AnswerSet set) {
  std::vector<std::string> lines = {"", "YOUR ANSWERS:"};
  for (const questiontable::QuestionRow& question : kQuestions) {
    std::string shown((question.*set).shown);
    while (shown.ends_with(' ')) shown.pop_back();
    lines.push_back(std::string(question.label) + ": " + shown);
  }
  return lines;
}

class PlainDialogueRun : public formdriver::FormTest {
 protected:
  // Runs lotto-setup with `arguments` in a dumb terminal (or the pane's own with `dumb` false),
  // as a foreground job of its own, so that Ctrl-C reaches it and not the pane's shell.
  TmuxSession& StartPlain(const std::vector<std::string>& arguments, bool dumb = true) {
    TmuxOptions options;
    options.ownProcessGroup = true;
    options.command = {LOTTO_SETUP_PATH};
    options.command.insert(options.command.end(), arguments.begin(), arguments.end());
    if (dumb) options.environment = {{"TERM", "dumb"}};
    options.outputOnTerminal = true;
    return Start(options);
  }

  // The screen's lines, trailing blank lines dropped.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : Session().Screen()) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }

  // Types `bytes`; the next prompt waited for must come after them.
  void Type(std::string_view bytes) {
    mark_ = Recording().Bytes().size();
    Session().SendBytes(bytes);
  }

  // Waits until the program has asked `prompt` since the last typing: the terminal got it last,
  // and the cursor stands right behind it.
  ::testing::AssertionResult WaitForPrompt(std::string_view prompt) const {
    if (TmuxSession::WaitUntil([&] {
          const std::string bytes = Recording().Bytes();
          return bytes.ends_with(prompt) && bytes.size() - prompt.size() >= mark_ &&
                 Session().Cursor().column == static_cast<int>(prompt.size());
        })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "never asked \"" << prompt << "\"\n"
                                         << Session().Screen();
  }

  // Answers the questions from `first` on, each once its prompt is asked.
  ::testing::AssertionResult AnswerFrom(std::size_t first,
                                        const std::vector<std::string>& answers) {
    for (std::size_t i = 0; i < answers.size(); ++i) {
      if (auto asked = WaitForPrompt(PromptOf(static_cast<int>(first + i))); !asked) return asked;
      Type(answers[i] + "\r");
    }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult AnswerAll(const std::vector<std::string>& answers) {
    return AnswerFrom(0, answers);
  }
  ::testing::AssertionResult AnswerAll(const formdriver::Answers& answers) {
    return AnswerFrom(0, std::vector<std::string>(answers.begin(), answers.end()));
  }

  // How often the terminal got `text`.
  int Received(std::string_view text) const {
    const std::string bytes = Recording().Bytes();
    int count = 0;
    for (auto at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1)) {
      ++count;
    }
    return count;
  }

  // Whatever the test did, the terminal got no escape sequence and its settings back.
  void TearDown() override {
    if (HasStarted()) {
      EXPECT_EQ(Recording().Bytes().find('\x1b'), std::string::npos) << Recording().Bytes();
      if (Session().ExitStatus() && settingsAsBefore_) {
        EXPECT_EQ(Session().SttyAfter(), Session().SttyBefore());
      }
    }
    FormTest::TearDown();
  }
  bool HasStarted() const { return started_; }
  // Off for a test that changes the settings before the program starts.
  bool settingsAsBefore_ = true;
  TmuxSession& Start(TmuxOptions options) {
    started_ = true;
    mark_ = 0;
    return FormTest::Start(std::move(options));
  }

 private:
  bool started_ = false;
  std::size_t mark_ = 0;
};

TEST_F(PlainDialogueRun, ACompleteRunLineByLineWritesTheSeedsFiles) {
  std::vector<std::string> arguments = {"--seed", "42"};
  const TmuxSession& session = StartPlain(arguments);
  // The six-picks set, typed without the blanks that the terminal's echo would keep.
  const formdriver::Answers typed{"new york", "49", "6", "yes", "3"};
  ASSERT_TRUE(AnswerAll(typed));
  ASSERT_TRUE(WaitForPrompt(kConfirmPrompt));
  Type("y\r");
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_EQ(session.Stderr(), "");
  std::vector<std::string> expected = {"ZAV LOTTO SETUP"};
  for (std::size_t i = 0; i < kQuestions.size(); ++i) {
    expected.push_back(std::string(kQuestions[i].prompt) + typed[i]);
  }
  const std::vector<std::string> repeated = RepeatedAnswers(questiontable::kNewYorkSet);
  expected.insert(expected.end(), repeated.begin(), repeated.end());
  expected.insert(expected.end(), {std::string(kConfirmPrompt) + "y", "CREATING FILES..",
                                   "THE DATA FILES ARE WRITTEN."});
  EXPECT_EQ(Lines(), expected) << session.Screen();
  EXPECT_EQ(Recording().Bells(), 0);
  // The answers and the seed of the six-pick golden set.
  EXPECT_TRUE(golden::SameFiles(session.WorkDirectory(), golden::Directory("six-picks")));
}

TEST_F(PlainDialogueRun, ARefusalRingsSaysItIsNotTakenAndWhyAndAsksAgain) {
  const TmuxSession& session = StartPlain({});
  ASSERT_TRUE(AnswerAll({"OHIO", "56"}));
  ASSERT_TRUE(WaitForPrompt(PromptOf(1)));
  EXPECT_EQ(Recording().Bells(), 1);
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 3U);
  EXPECT_EQ(lines[lines.size() - 3], std::string(PromptOf(1)) + "56");
  EXPECT_EQ(lines[lines.size() - 2], "NOT TAKEN: 56 IS NOT FROM 33 TO 55.");
  EXPECT_NE(Recording().Bytes().find("56\r\n\aNOT TAKEN: 56 IS NOT FROM 33 TO 55.\r\n"),
            std::string::npos)
      << "the bell right before the refusal";
  // The terminal's own editing: the typing is erased with DEL before Enter.
  Type(std::string("4x\x7f") + "9\r");
  ASSERT_TRUE(AnswerFrom(2, std::vector<std::string>(kOhio.begin() + 2, kOhio.end())));
  ASSERT_TRUE(WaitForPrompt(kConfirmPrompt));
  Type("Y\r");
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_EQ(Recording().Bells(), 1);
  EXPECT_EQ(DataFile("LOTTO.SET"), kOhioSettings);
}

// A whole dialogue typed at a terminal as a user types it, with a refusal for every rule: what
// the terminal got, line by line, is each prompt with the typing its echo shows, each refusal
// right after the answer it refuses, and the answers repeated under their names.
TEST_F(PlainDialogueRun, AWholeDialogueWithARefusalForEveryRule) {
  struct Step {
    const char* rule;
    int prompt;  // a question's index, or kConfirmation
    std::string typed;
    std::string echoed;  // what the terminal's echo shows of it; empty when the typing itself
    std::string said;    // the refusal
  };
  const Step steps[] = {
      {"too short", 0, "ab", "", "NOT TAKEN: \"AB\" HAS 2 CHARACTERS; TYPE 4 TO 16."},
      {"too long", 0, "abcdefghijklmnopq", "",
       "NOT TAKEN: \"ABCDEFGHIJKLMNOPQ\" HAS 17 CHARACTERS; TYPE 4 TO 16."},
      {"blank", 0, "", "", "NOT TAKEN: THE ANSWER IS BLANK; TYPE 4 TO 16 CHARACTERS."},
      {"a character the PC lacks", 0, "\xe2\x82\xacuro", "",
       "NOT TAKEN: \"\xe2\x82\xac\" IS NOT A CHARACTER OF THE PC CHARACTER SET; TYPE 4 TO 16 "
       "CHARACTERS."},
      {"too long a line", 0, std::string(127, 'x'), "",
       "NOT TAKEN: THE ANSWER HAS MORE THAN 126 CHARACTERS; TYPE 4 TO 16 CHARACTERS."},
      {"a sign", 1, "+49", "", "NOT TAKEN: \"+49\" HAS A SIGN; TYPE A NUMBER FROM 33 TO 55."},
      {"a leading zero", 1, "049", "",
       "NOT TAKEN: \"049\" HAS A LEADING ZERO; TYPE A NUMBER FROM 33 TO 55."},
      {"not a number", 1, "forty", "",
       "NOT TAKEN: \"FORTY\" IS NOT A NUMBER; TYPE A NUMBER FROM 33 TO 55."},
      {"out of range", 1, "60", "", "NOT TAKEN: 60 IS NOT FROM 33 TO 55."},
      {"the left arrow, which a line read by the terminal keeps", 1, "4\x1b[D9", "4^[[D9",
       "NOT TAKEN: THE ANSWER HOLDS AN ESCAPE CODE (AN ARROW, FUNCTION OR ESC KEY); TYPE A "
       "NUMBER FROM 33 TO 55."},
      {"out of range", 2, "8", "", "NOT TAKEN: 8 IS NOT FROM 5 TO 7."},
      {"not Y or N", 3, "maybe", "", "NOT TAKEN: TYPE Y OR N."},
      {"out of range", 4, "5", "", "NOT TAKEN: 5 IS NOT FROM 2 TO 4."},
      {"not Y or N", kConfirmation, "sure", "", "NOT TAKEN: TYPE Y OR N."},
  };
  const TmuxSession& session = StartPlain({});
  // Each question's refusals, then its answer from the plain set; the confirmation's, then a yes.
  const std::vector<std::string> taken =
      questiontable::TypedAnswers(questiontable::kOhioSet, {"y"});
  std::vector<std::string> expected = {"ZAV LOTTO SETUP"};
  int refusals = 0;
  for (int step = 0; step <= kConfirmation; ++step) {
    if (step == kConfirmation) {
      const std::vector<std::string> repeated = RepeatedAnswers(questiontable::kOhioSet);
      expected.insert(expected.end(), repeated.begin(), repeated.end());
    }
    const std::string_view prompt = PromptOf(step);
    for (const Step& refused : steps) {
      if (refused.prompt != step) continue;
      SCOPED_TRACE(refused.rule);
      ASSERT_TRUE(WaitForPrompt(prompt));
      Type(refused.typed + "\r");
      expected.push_back(std::string(prompt) +
                         (refused.echoed.empty() ? refused.typed : refused.echoed));
      expected.push_back("\a" + refused.said);
      ++refusals;
    }
    ASSERT_TRUE(WaitForPrompt(prompt));
    const std::string& answer = taken.at(static_cast<std::size_t>(step));
    Type(answer + "\r");
    expected.push_back(std::string(prompt) + answer);
  }
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  expected.insert(expected.end(), {"CREATING FILES..", "THE DATA FILES ARE WRITTEN."});
  std::vector<std::string> received;
  const std::string bytes = Recording().Bytes();
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    received.push_back(bytes.substr(at, end - at));
    at = end == std::string::npos ? bytes.size() : end + 2;
  }
  EXPECT_EQ(received, expected) << bytes;
  EXPECT_EQ(Recording().Bells(), refusals);
  EXPECT_EQ(DataFile("LOTTO.SET"), kOhioSettings);
}

TEST_F(PlainDialogueRun, ADeclinedConfirmationStartsOver) {
  const TmuxSession& session = StartPlain({});
  ASSERT_TRUE(AnswerAll(formdriver::Answers{"first", "33", "5", "Y", "2"}));
  ASSERT_TRUE(WaitForPrompt(kConfirmPrompt));
  Type("no\r");
  ASSERT_TRUE(AnswerAll(formdriver::Answers{"second", "55", "7", "N", "4"}));
  ASSERT_TRUE(WaitForPrompt(kConfirmPrompt));
  EXPECT_TRUE(DataFileNames().empty()) << "nothing is written before a yes";
  Type("y\r");
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_EQ(Received("ZAV LOTTO SETUP\r\n"), 2) << Recording().Bytes();
  EXPECT_EQ(Received("\r\n\r\nZAV LOTTO SETUP\r\n"), 1) << "the new pass set off by an empty line";
  EXPECT_EQ(DataFile("LOTTO.SET"), "SECOND\r\n55\r\n7\r\nN\r\n4\r\n");
  EXPECT_EQ(DataFileNames().size(), 6U) << "seven picks: no wheel list";
}

TEST_F(PlainDialogueRun, CtrlCEndsItWithNothingWritten) {
  struct Case {
    const char* why;
    std::vector<std::string> answers;  // given before Ctrl-C
  };
  const Case cases[] = {
      {"at the first question", {}},
      {"at the confirmation", kOhio},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const TmuxSession& session = StartPlain({});
    ASSERT_TRUE(AnswerAll(c.answers));
    const std::string_view prompt = PromptOf(static_cast<int>(c.answers.size()));
    ASSERT_TRUE(WaitForPrompt(prompt));
    Type("\x03");
    ASSERT_TRUE(WaitForExit());
    EXPECT_EQ(session.ExitStatus(), 128 + SIGINT) << "ended by the interrupt itself";
    // The terminal echoes ^C; the shell that sees the interrupt ends the line, so the program
    // writes nothing after it, or the shell's prompt would follow a blank line.
    EXPECT_TRUE(Recording().Bytes().ends_with(std::string(prompt) + "^C")) << Recording().Bytes();
    EXPECT_EQ(session.Stderr(), "");
    EXPECT_TRUE(DataFileNames().empty());
    EXPECT_EQ(Recording().Bytes().find('\x1b'), std::string::npos);
    EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  }
}

// Ended by SIGINT itself, the run tells the shell that runs it of the interrupt, and the shell
// stops too, as it does for any program that Ctrl-C ends, instead of going on to the next.
TEST_F(PlainDialogueRun, CtrlCStopsTheShellLoopThatRunsIt) {
  TmuxOptions options;
  options.ownProcessGroup = true;
  options.outputOnTerminal = true;
  options.environment = {{"TERM", "dumb"}};
  options.command = {"bash", "-c", "for i in 1 2; do \"$0\" --plain; done; echo after",
                     LOTTO_SETUP_PATH};
  const TmuxSession& session = Start(options);
  ASSERT_TRUE(AnswerAll({"OHIO"}));
  ASSERT_TRUE(WaitForPrompt(PromptOf(1)));
  Type("\x03");
  ASSERT_TRUE(WaitForExit()) << Session().Screen();
  EXPECT_EQ(session.ExitStatus(), 128 + SIGINT);
  EXPECT_EQ(Received(PromptOf(0)), 1) << "a second run started: " << Session().Screen();
  EXPECT_EQ(Session().Screen().find("after"), std::string::npos) << Session().Screen();
  EXPECT_TRUE(DataFileNames().empty());
}

// At an interactive shell, as a user runs it: after Ctrl-C the shell's next prompt stands on the
// line right below the echoed ^C, as it does after cat.
TEST_F(PlainDialogueRun, CtrlCLeavesNoBlankLineBeforeTheShellsPrompt) {
  TmuxOptions options;
  options.outputOnTerminal = true;
  options.environment = {{"TERM", "dumb"}, {"PS1", "$ "}, {"LOTTO", LOTTO_SETUP_PATH}};
  // The shell's prompt goes to its standard error, which the harness would record instead.
  options.command = {"sh", "-c", "exec bash --norc --noprofile -i 2>&1"};
  const TmuxSession& session = Start(options);
  ASSERT_TRUE(session.WaitForText("$"));
  Type("\"$LOTTO\" --plain\r");
  ASSERT_TRUE(WaitForPrompt(PromptOf(0)));
  Type("\x03");
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return Lines().back() == "$"; })) << session.Screen();
  Type("echo status $?\r");
  ASSERT_TRUE(session.WaitForText("status 130")) << session.Screen();
  const std::vector<std::string> lines = Lines();
  const auto interrupted = std::find(lines.begin(), lines.end(), std::string(PromptOf(0)) + "^C");
  ASSERT_NE(interrupted, lines.end()) << session.Screen();
  ASSERT_LT(interrupted + 1, lines.end());
  EXPECT_EQ(*(interrupted + 1), "$ echo status $?") << session.Screen();
  EXPECT_TRUE(DataFileNames().empty());
}

TEST_F(PlainDialogueRun, EveryTerminationSignalRestoresTheTerminalWithNothingWritten) {
  struct Case {
    const char* name;
    int signal;
    int status;  // as the pane's shell reports it: 128 + n for a death by signal n
  };
  const Case cases[] = {
      {"SIGINT ends by SIGINT, as Ctrl-C does", SIGINT, 128 + SIGINT},
      {"SIGTERM", SIGTERM, 128 + SIGTERM},
      {"SIGHUP", SIGHUP, 128 + SIGHUP},
      {"SIGQUIT", SIGQUIT, 128 + SIGQUIT},
  };
  settingsAsBefore_ = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A terminal whose Ctrl-C is off: the dialogue switches it on, and must switch it off again.
    TmuxOptions options;
    options.ownProcessGroup = true;
    options.outputOnTerminal = true;
    options.environment = {{"TERM", "dumb"}};
    options.command = {"sh", "-c", "stty -isig && stty -g > ../stty-user && exec \"$0\" --plain",
                       LOTTO_SETUP_PATH};
    const TmuxSession& session = Start(options);
    ASSERT_TRUE(AnswerAll({"OHIO", "49"}));
    ASSERT_TRUE(WaitForPrompt(PromptOf(2)));
    EXPECT_TRUE(HasFlag(session.SttyWordsNow(), "isig")) << session.SttyWordsNow();
    session.Signal(c.signal);
    ASSERT_TRUE(WaitForExit());
    EXPECT_EQ(session.ExitStatus(), c.status);
    EXPECT_EQ(session.Stderr(), "");
    EXPECT_TRUE(DataFileNames().empty());
    EXPECT_EQ(session.SttyAfter(), WholeFile(session.WorkDirectory() + "/../stty-user"));
  }
}

TEST_F(PlainDialogueRun, TheEndOfInputSaysSoInOneLine) {
  const TmuxSession& session = StartPlain({});
  ASSERT_TRUE(AnswerAll({"OHIO", "49"}));
  ASSERT_TRUE(WaitForPrompt(PromptOf(2)));
  Type("\x04");  // Ctrl-D: the end of input on a terminal
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 1);
  EXPECT_EQ(session.Stderr(),
            "lotto-setup: the input ended before the answers were confirmed; no file was "
            "written\n");
  EXPECT_TRUE(DataFileNames().empty());
}

TEST_F(PlainDialogueRun, AFileFailureIsTheFatalStopAsInTheForm) {
  TmuxSession& session = StartPlain({});
  // A directory where the settings file belongs: the data files cannot be written.
  std::filesystem::create_directory(session.WorkDirectory() + "/LOTTO.SET");
  ASSERT_TRUE(AnswerAll(kOhio));
  ASSERT_TRUE(WaitForPrompt(kConfirmPrompt));
  Type("Y\r");
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 5);
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 2U);
  EXPECT_EQ(lines[lines.size() - 2], "CREATING FILES..");
  EXPECT_TRUE(
      std::regex_match(lines.back(), std::regex("Runtime error 005 at [0-9A-F]{4}:[0-9A-F]{4}\\.")))
      << session.Screen();
  EXPECT_EQ(CountLines(session.Stderr()), 1) << session.Stderr();
  EXPECT_NE(session.Stderr().find("(runtime error 5)"), std::string::npos) << session.Stderr();
  EXPECT_EQ(DataFileNames(), std::vector<std::string>{"LOTTO.SET"});
}

// With standard error on the terminal too, as a user has it, a failure is told in words before
// the report's digits: a screen reader reads the lines in the order they come.
TEST_F(PlainDialogueRun, OnOneTerminalAFailureIsToldInWordsBeforeTheReport) {
  TmuxOptions options;
  options.ownProcessGroup = true;
  options.outputOnTerminal = true;
  options.environment = {{"TERM", "dumb"}};
  options.command = {"sh", "-c", "exec \"$0\" --plain 2>&1", LOTTO_SETUP_PATH};
  TmuxSession& session = Start(options);
  std::filesystem::create_directory(session.WorkDirectory() + "/LOTTO.SET");
  ASSERT_TRUE(AnswerAll(kOhio));
  ASSERT_TRUE(WaitForPrompt(kConfirmPrompt));
  Type("Y\r");
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 5);
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 3U);
  EXPECT_EQ(lines[lines.size() - 3], "CREATING FILES..") << session.Screen();
  EXPECT_TRUE(lines[lines.size() - 2].starts_with("lotto-setup: ")) << session.Screen();
  EXPECT_TRUE(lines[lines.size() - 2].ends_with("(runtime error 5)")) << session.Screen();
  EXPECT_TRUE(
      std::regex_match(lines.back(), std::regex("Runtime error 005 at [0-9A-F]{4}:[0-9A-F]{4}\\.")))
      << session.Screen();
  EXPECT_TRUE(Recording().Bytes().ends_with(".\r\r\n")) << "the report as ever, CR LF its end";
}

TEST_F(PlainDialogueRun, AskedForOnATerminalThatCouldShowTheForm) {
  const TmuxSession& session = StartPlain({"--plain"}, false);
  ASSERT_TRUE(AnswerAll(kOhio));
  ASSERT_TRUE(WaitForPrompt(kConfirmPrompt));
  Type("Y\r");
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_EQ(Lines().back(), "THE DATA FILES ARE WRITTEN.");
  EXPECT_EQ(DataFile("LOTTO.SET"), kOhioSettings);
}

}  // namespace

namespace {

// LOTTO_SETUP_PLAIN, set once by a screen-reader user: the dialogue on a terminal whose TERM
// could show the form, and --form to have the form all the same for one run.
class PlainSettingRun : public formdriver::FormTest {
 protected:
  TmuxSession& StartWith(const char* setting, const std::vector<std::string>& arguments) {
    TmuxOptions options;
    options.command = {LOTTO_SETUP_PATH};
    options.command.insert(options.command.end(), arguments.begin(), arguments.end());
    if (setting != nullptr) options.environment = {{"LOTTO_SETUP_PLAIN", setting}};
    options.outputOnTerminal = true;
    return Start(options);
  }
};

TEST_F(PlainSettingRun, MakesThePlainDialogueTheDefault) {
  struct Case {
    const char* why;
    const char* setting;
    std::vector<std::string> arguments;
    bool plain;
  };
  const Case cases[] = {
      {"set to 1", "1", {}, true},
      {"set to 0: the form", "0", {}, false},
      {"--form for one run", "1", {"--form"}, false},
      {"--plain where it is off", "0", {"--plain"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const TmuxSession& session = StartWith(c.setting, c.arguments);
    if (c.plain) {
      ASSERT_TRUE(session.WaitForText(kFirstPrompt)) << session.Screen();
      EXPECT_EQ(session.Row(0), "ZAV LOTTO SETUP");
      ASSERT_TRUE(
          TmuxSession::WaitUntil([&] { return Recording().Bytes().ends_with(PromptOf(0)); }));
      EXPECT_EQ(Recording().Bytes().find('\x1b'), std::string::npos) << Recording().Bytes();
      session.SendBytes("\x04");  // the end of the input
      ASSERT_TRUE(WaitForExit());
      EXPECT_EQ(session.ExitStatus(), 1);
    } else {
      ASSERT_TRUE(WaitForQuestion(0)) << Where();
      session.Signal(SIGTERM);
      ASSERT_TRUE(WaitForExit());
      EXPECT_EQ(session.ExitStatus(), 128 + SIGTERM);
    }
    EXPECT_TRUE(DataFileNames().empty());
    EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  }
}

}  // namespace
