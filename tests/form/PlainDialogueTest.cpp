// The plain dialogue driven in-process by scripted lines, each test in a fresh temporary
// directory because a confirmed dialogue creates the data files in the current one. What the
// dialogue writes is kept apart from the transcript (what a terminal shows: the writing and the
// echoed lines), and nothing it writes may ever hold an escape sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/FileFailure.h"
#include "datafiles/LotterySettings.h"
#include "form/AnswerCases.h"
#include "form/PlainDialogue.h"
#include "support/ScratchDirectoryTest.h"

namespace {

using answercases::kConfirmation;

// Feeds scripted lines to the plain dialogue through a fake channel, then checks what it wrote,
// what a terminal would have shown and what LOTTO.SET holds. Most tests start from one set of good
// answers and insert or replace a single line, using the question's number as the index into the
// answers, these prompts and the accepted forms alike. The dialogue fills a global settings object
// and works in the current directory, so the fixture resets the first and supplies a fresh second
// for each test.
const std::string kPrompts[] = {
    "ENTER STATE NAME FOR LOTTERY       : ", "HOW MANY NUMBERS IN LOTTERY (33-55): ",
    "HOW MANY #`s DO YOU PICK (5-7)     : ", "IS A BONUS NUMBER DRAWN (Y/N) ?    : ",
    "HOW MANY MINIMUM HITS FOR WIN (2-4): ", "  IS THIS OK (Y/N) ? : ",
};
// What the dialogue says after the bell, for each question and the confirmation.
const std::string kAccepts[] = {
    "4 to 16 characters",   "a number from 33 to 55",
    "a number from 5 to 7", "Y or N",
    "a number from 2 to 4", "Y or N",
};

// One answer per question in order, then the confirmation at index kConfirmation. Left unchanged,
// they store OHIO, 49, 6, N and 3.
std::vector<std::string> GoodAnswers() {
  return {"OHIO", "49", "6", "N", "3", "Y"};
}

// Stands in for the terminal: hands out the scripted lines in order and reports the end of the
// input once they run out. Keeping two records lets a test tell the dialogue's own bytes from the
// echo of what was typed.
class ScriptedLines : public form::LineChannel {
 public:
  explicit ScriptedLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  void Write(std::string_view bytes) override {
    written += bytes;
    transcript += bytes;
  }
  std::optional<std::string> ReadLine() override {
    // Runs before the check for the end, so the hook sees the state ahead of each read, even one
    // that finds no line left.
    if (beforeRead) beforeRead();
    if (next_ >= lines_.size()) return std::nullopt;
    // The echo and its line break go into the transcript alone, as the terminal and not the
    // dialogue produces them.
    transcript += lines_[next_] + "\n";
    return lines_[next_++];
  }

  std::string written;     // every byte the dialogue wrote
  std::string transcript;  // the same with each line read echoed, as a terminal shows it
  std::function<void()> beforeRead;

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

// Moves on by one character after a match, so overlapping matches count too: aa occurs twice in
// aaa.
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

class PlainDialogueTest : public ScratchDirectoryTest {
 protected:
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    // The settings are global and would otherwise carry answers over from an earlier test in the
    // same process.
    gLotterySettings = LotterySettings{};
  }
  void TearDown() override {
    for (const ScriptedLines* lines : runs_) {
      // Looks at the written bytes rather than the transcript, since a scripted line may itself
      // hold an escape character, as the arrow key case does.
      EXPECT_EQ(lines->written.find('\x1b'), std::string::npos) << lines->written;
    }
    ScratchDirectoryTest::TearDown();
  }

  // A dialogue over `lines`, whose writing TearDown checks for escape sequences.
  ScriptedLines& Lines(std::vector<std::string> lines) {
    // Each script has its own allocation, so references handed out earlier stay valid when the
    // vector grows; the tests that loop over cases add one per pass.
    scripts_.emplace_back(std::make_unique<ScriptedLines>(std::move(lines)));
    runs_.push_back(scripts_.back().get());
    return *scripts_.back();
  }
  bool DirectoryEmpty() const { return std::filesystem::is_empty(Directory()); }

  std::vector<std::unique_ptr<ScriptedLines>> scripts_;
  std::vector<const ScriptedLines*> runs_;
};

TEST_F(PlainDialogueTest, ACompleteRunLineByLine) {
  // The blanks around the name and the small letters show that the echo keeps the line as typed,
  // while the repeat and the file hold the trimmed name in capitals.
  ScriptedLines& lines = Lines({"  new york ", "49", "6", "yes", "3", "y"});
  ASSERT_TRUE(RunPlainDialogue(lines));
  EXPECT_EQ(lines.transcript,
            "ZAV LOTTO SETUP\n"
            "ENTER STATE NAME FOR LOTTERY       :   new york \n"
            "HOW MANY NUMBERS IN LOTTERY (33-55): 49\n"
            "HOW MANY #`s DO YOU PICK (5-7)     : 6\n"
            "IS A BONUS NUMBER DRAWN (Y/N) ?    : yes\n"
            "HOW MANY MINIMUM HITS FOR WIN (2-4): 3\n"
            "\n"
            "YOUR ANSWERS:\n"
            "ENTER STATE NAME FOR LOTTERY       : NEW YORK\n"
            "HOW MANY NUMBERS IN LOTTERY (33-55): 49\n"
            "HOW MANY #`s DO YOU PICK (5-7)     : 6\n"
            "IS A BONUS NUMBER DRAWN (Y/N) ?    : Yes\n"
            "HOW MANY MINIMUM HITS FOR WIN (2-4): 3\n"
            "  IS THIS OK (Y/N) ? : y\n"
            "CREATING FILES..\n"
            "THE DATA FILES ARE WRITTEN.\n");
  EXPECT_EQ(ReadFile("LOTTO.SET"), "NEW YORK\r\n49\r\n6\r\nY\r\n3\r\n");
  EXPECT_TRUE(std::filesystem::exists("WHEEL.LST"));
}

// Takes its parameter through the interface class because the fixture already brings the test base
// class with it.
class PlainRefusal : public PlainDialogueTest,
                     public ::testing::WithParamInterface<answercases::Refusal> {};

TEST_P(PlainRefusal, RingsSaysWhatTheQuestionAcceptsAndAsksAgain) {
  const answercases::Refusal& refusal = GetParam();
  std::vector<std::string> answers = GoodAnswers();
  // The refused answer goes in front of the good one for the same question. For Count32 the script
  // becomes OHIO, 32, 49, 6, N, 3, Y, so the second asking gets 49 and the run completes.
  answers.insert(answers.begin() + refusal.prompt, refusal.answer);
  ScriptedLines& lines = Lines(answers);
  ASSERT_TRUE(RunPlainDialogue(lines));

  const std::string& prompt = kPrompts[refusal.prompt];
  // A number refused for its form rather than its range says what is wrong with it first.
  const std::map<std::string_view, std::string_view> faults = {
      {"CountThreeDigits", "a leading zero is not allowed: "},
      {"CountPlusSign", "a sign is not allowed: "},
      {"CountMinusSign", "a sign is not allowed: "},
      {"CountHex", "only digits are allowed: "},
      {"CountInnerBlank", "only digits are allowed: "},
      {"CountLetters", "only digits are allowed: "},
      {"PicksLeadingZero", "a leading zero is not allowed: "},
      {"PicksSign", "a sign is not allowed: "},
      {"HitsLeadingZero", "a leading zero is not allowed: "},
      {"HitsLetter", "only digits are allowed: "},
  };
  // Looked up by row name: a refusal not listed, such as Count32 or an empty answer, is expected
  // to give the accepted form alone. Renaming a listed row means renaming its key here.
  const auto fault = faults.find(refusal.name);
  const std::string reason =
      std::string(fault == faults.end() ? "" : fault->second) + kAccepts[refusal.prompt];
  // Exactly one bell shows that the good answers around the refused one all passed.
  EXPECT_EQ(Count(lines.written, "\a"), 1) << lines.transcript;
  // Needs the transcript, because the refused answer and its line break appear only as echo
  // between the prompt and the bell.
  EXPECT_NE(lines.transcript.find(prompt + refusal.answer + "\n\a" + reason + "\n" + prompt +
                                  GoodAnswers()[refusal.prompt] + "\n"),
            std::string::npos)
      << lines.transcript;
  // The same file for every row: a refused answer leaves no trace in what is stored.
  EXPECT_EQ(ReadFile("LOTTO.SET"), "OHIO\r\n49\r\n6\r\nN\r\n3\r\n");
}

// GoogleTest allows only letters, digits and underscores in these names and wants them unique,
// which binds the name column of kRefusals.
INSTANTIATE_TEST_SUITE_P(EveryQuestion, PlainRefusal, ::testing::ValuesIn(answercases::kRefusals),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PlainDialogueTest, AcceptsTheEdgesOfEveryRuleAndRepeatsThemAsTheFormShowsThem) {
  for (const answercases::Acceptance& c : answercases::kAcceptances) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> answers = GoodAnswers();
    // Replaces the good answer instead of going in front of it, as an accepted line is asked for
    // once. All cases share one directory, so each run overwrites the LOTTO.SET of the one before.
    answers[c.prompt] = c.typed;
    ScriptedLines& lines = Lines(answers);
    ASSERT_TRUE(RunPlainDialogue(lines));
    EXPECT_EQ(Count(lines.written, "\a"), 0);
    // The repeat before the confirmation: the prompt and what the form shows behind it.
    EXPECT_NE(lines.written.find("\n" + kPrompts[c.prompt] + c.shown + "\n"), std::string::npos)
        << lines.transcript;
    // Starts from what the good answers store and changes one line. For yellow the repeat shows
    // Yes, but the line stored is Y.
    std::vector<std::string> stored = {"OHIO", "49", "6", "N", "3"};
    stored[c.prompt] = c.stored;
    std::string settings;
    for (const std::string& line : stored) settings += line + "\r\n";
    EXPECT_EQ(ReadFile("LOTTO.SET"), settings);
  }
}

TEST_F(PlainDialogueTest, RefusesALineThatCouldNotBeTypedIntoTheForm) {
  struct Case {
    const char* why;
    int prompt;
    std::string line;
    std::string reason;
  };
  // The last name is 4 + 123 = 127 characters long, one over the limit, though trimmed it would be
  // a valid IOWA: the length counts before trimming. Likewise the tab spoils an answer whose first
  // letter alone would pass as yes.
  const Case cases[] = {
      {"a tab in a name", 0, "NEW\tYORK", "printable PC characters only"},
      {"a carriage return inside a name", 0, "NEW\rYORK", "printable PC characters only"},
      {"an arrow key's sequence in a number", 1, "4\x1b[D9", "printable PC characters only"},
      {"a tab in a yes, which the form would ignore", 3, "Y\tES", "printable PC characters only"},
      {"broken UTF-8", 0, "OH\xffIO", "printable PC characters only"},
      {"a name with blanks beyond the line's length", 0, "IOWA" + std::string(123, ' '),
       "at most 126 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> answers = GoodAnswers();
    answers.insert(answers.begin() + c.prompt, c.line);
    ScriptedLines& lines = Lines(answers);
    ASSERT_TRUE(RunPlainDialogue(lines));
    EXPECT_EQ(Count(lines.written, "\a"), 1);
    // Searched in the written bytes, where the echo is missing, so the bell follows the prompt
    // directly.
    EXPECT_NE(lines.written.find(kPrompts[c.prompt] + "\a" + c.reason + "\n" + kPrompts[c.prompt]),
              std::string::npos)
        << lines.written;
    EXPECT_EQ(ReadFile("LOTTO.SET"), "OHIO\r\n49\r\n6\r\nN\r\n3\r\n");
  }
}

TEST_F(PlainDialogueTest, ADeclinedConfirmationStartsAfreshWithNothingKept) {
  ScriptedLines& lines =
      Lines({"first", "33", "5", "Y", "2", "no", "second", "55", "7", "N", "4", "Y"});
  int reads = 0;
  std::optional<LotterySettings> atRestart;
  bool emptyAtRestart = false;
  std::string writtenAtRestart;
  lines.beforeRead = [&] {
    // Five answers and the refusal to confirm take six reads, so the seventh is the first question
    // of the second pass. The state has to be copied here, since the second pass fills the
    // settings again and creates the files.
    if (++reads == 7) {
      atRestart = gLotterySettings;
      emptyAtRestart = DirectoryEmpty();
      writtenAtRestart = lines.written;
    }
  };
  ASSERT_TRUE(RunPlainDialogue(lines));

  ASSERT_TRUE(atRestart.has_value());
  EXPECT_TRUE(atRestart->StateName.Empty());
  EXPECT_TRUE(atRestart->BonusDrawn.Empty());
  EXPECT_EQ(atRestart->NumberCount, 0);
  EXPECT_TRUE(emptyAtRestart);
  // The new pass is set off by an empty line and starts from the header.
  const std::string restart =
      "  IS THIS OK (Y/N) ? : \n" + std::string("ZAV LOTTO SETUP\n") + kPrompts[0];
  // The first line break ends the confirmation's prompt, as the echoed answer is not in these
  // bytes; the header's line follows it.
  EXPECT_TRUE(writtenAtRestart.ends_with(restart)) << writtenAtRestart;
  // Two headers but one file creation: the declined pass never reached the writing.
  EXPECT_EQ(Count(lines.written, "ZAV LOTTO SETUP"), 2);
  EXPECT_EQ(Count(lines.written, "CREATING FILES.."), 1);
  EXPECT_EQ(ReadFile("LOTTO.SET"), "SECOND\r\n55\r\n7\r\nN\r\n4\r\n");
  // With 55 numbers, 7 picks, no bonus and 4 hits no WHEEL.LST is expected, unlike the complete
  // run above with 49, 6, a bonus and 3.
  EXPECT_FALSE(std::filesystem::exists("WHEEL.LST"));
}

TEST_F(PlainDialogueTest, TheEndOfTheInputEndsItWithNothingWritten) {
  const std::vector<std::string> scripts[] = {
      {},                                                // at the first question
      {"OHIO", "49"},                                    // halfway
      {"OHIO", "49", "6", "N", "3"},                     // at the confirmation
      {"OHIO", "49", "6", "N", "3", "maybe"},            // after a refused confirmation
      {"OHIO", "49", "6", "N", "3", "N", "IOWA", "33"},  // after a decline
  };
  for (const std::vector<std::string>& script : scripts) {
    // The scripts all differ in length, so the number of lines is enough to tell which one failed.
    SCOPED_TRACE(script.size());
    ScriptedLines& lines = Lines(script);
    // False reports a dialogue that ended without a confirmation. The directory is shared by the
    // scripts, so it must still be empty after each of them.
    EXPECT_FALSE(RunPlainDialogue(lines));
    EXPECT_TRUE(DirectoryEmpty());
    // The prompt left open is ended, so whatever comes next starts on a line of its own.
    EXPECT_TRUE(lines.written.ends_with(": \n")) << lines.written;
    EXPECT_EQ(lines.written.find("CREATING FILES.."), std::string::npos);
  }
}

TEST_F(PlainDialogueTest, LetsAFileFailurePass) {
  // A directory where the settings file belongs cannot be replaced by a file.
  std::filesystem::create_directory("LOTTO.SET");
  // The answers themselves are good, so the dialogue gets as far as writing before anything fails.
  ScriptedLines& lines = Lines(GoodAnswers());
  EXPECT_THROW((void)RunPlainDialogue(lines), FileFailure);
  // The failure leaves the dialogue as an exception, with neither a message of its own nor the
  // closing line that the files are written.
  EXPECT_TRUE(lines.written.ends_with("CREATING FILES..\n")) << lines.written;
}

}  // namespace
