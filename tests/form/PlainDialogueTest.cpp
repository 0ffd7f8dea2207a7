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
#include "support/QuestionTable.h"
#include "support/ScratchDirectoryTest.h"

namespace {

using answercases::kConfirmation;
using questiontable::kOhioSet;
using questiontable::kQuestions;
using questiontable::SettingsFileOf;
using questiontable::TypedAnswers;

// The prompt of a question, or of the confirmation.
std::string PromptOf(int step) {
  return std::string(questiontable::PromptOf(step));
}

// What a refusal of a line that typing cannot give ends with, for a question or the
// confirmation: what it takes, in the dialogue's upper case.
std::string TypeInstead(int step) {
  std::string accepts(step == kConfirmation ? questiontable::kConfirmAccepts
                                            : kQuestions[step].accepts);
  for (char& c : accepts) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return "; TYPE " + accepts + ".";
}

// The answers repeated before the confirmation: each under its name, as the form shows it but
// for the blank that keeps a "No" three columns wide.
std::string Repeated(questiontable::AnswerSet set) {
  std::string lines = "\nYOUR ANSWERS:\n";
  for (const questiontable::QuestionRow& question : kQuestions) {
    std::string shown((question.*set).shown);
    while (shown.ends_with(' ')) shown.pop_back();
    lines.append(question.label).append(": ").append(shown).append("\n");
  }
  return lines;
}

std::vector<std::string> GoodAnswers() {
  return TypedAnswers(kOhioSet, {"Y"});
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
  ScriptedLines& lines = Lines(TypedAnswers(questiontable::kNewYorkSet, {"y"}));
  ASSERT_TRUE(RunPlainDialogue(lines));
  std::string expected = "ZAV LOTTO SETUP\n";
  for (const questiontable::QuestionRow& question : kQuestions) {
    expected.append(question.prompt).append(question.newYork.typed).append("\n");
  }
  expected += Repeated(questiontable::kNewYorkSet) + PromptOf(kConfirmation) + "y\n" +
              "CREATING FILES..\n"
              "THE DATA FILES ARE WRITTEN.\n";
  EXPECT_EQ(lines.transcript, expected);
  EXPECT_EQ(ReadFile("LOTTO.SET"), SettingsFileOf(questiontable::kNewYorkSet));
  EXPECT_TRUE(std::filesystem::exists("WHEEL.LST"));
}

// One whole dialogue as a user hears it: every way of being refused, in the order of the
// questions, each answered by its refusal and the question again, then the answers repeated
// and the confirmation.
TEST_F(PlainDialogueTest, AWholeDialogueWithARefusalForEveryRule) {
  struct Step {
    const char* rule;
    int prompt;
    std::string typed;
    std::string said;  // the refusal after the bell
  };
  const Step steps[] = {
      {"too short", 0, "ab", "NOT TAKEN: \"AB\" HAS 2 CHARACTERS; TYPE 4 TO 16."},
      {"one character", 0, "a", "NOT TAKEN: \"A\" HAS 1 CHARACTER; TYPE 4 TO 16."},
      {"too long", 0, "  abcdefghijklmnopq ",
       "NOT TAKEN: \"ABCDEFGHIJKLMNOPQ\" HAS 17 CHARACTERS; TYPE 4 TO 16."},
      {"blank", 0, "   ", "NOT TAKEN: THE ANSWER IS BLANK; TYPE 4 TO 16 CHARACTERS."},
      {"a character the PC lacks", 0, "\xe2\x82\xacuro",
       "NOT TAKEN: \"\xe2\x82\xac\" IS NOT A CHARACTER OF THE PC CHARACTER SET; TYPE 4 TO 16 "
       "CHARACTERS."},
      {"too long a line", 0, "iowa" + std::string(123, ' '),
       "NOT TAKEN: THE ANSWER HAS MORE THAN 126 CHARACTERS; TYPE 4 TO 16 CHARACTERS."},
      {"a sign", 1, "+49", "NOT TAKEN: \"+49\" HAS A SIGN; TYPE A NUMBER FROM 33 TO 55."},
      {"a leading zero", 1, "049",
       "NOT TAKEN: \"049\" HAS A LEADING ZERO; TYPE A NUMBER FROM 33 TO 55."},
      {"not a number", 1, "4x", "NOT TAKEN: \"4X\" IS NOT A NUMBER; TYPE A NUMBER FROM 33 TO 55."},
      {"out of range", 1, "60", "NOT TAKEN: 60 IS NOT FROM 33 TO 55."},
      {"an arrow key", 1, "4\x1b[D9",
       "NOT TAKEN: THE ANSWER HOLDS AN ESCAPE CODE (AN ARROW, FUNCTION OR ESC KEY); TYPE A "
       "NUMBER FROM 33 TO 55."},
      {"out of range", 2, "8", "NOT TAKEN: 8 IS NOT FROM 5 TO 7."},
      {"not Y or N", 3, "maybe", "NOT TAKEN: TYPE Y OR N."},
      {"blank", 3, "", "NOT TAKEN: THE ANSWER IS BLANK; TYPE Y OR N."},
      {"out of range", 4, "1", "NOT TAKEN: 1 IS NOT FROM 2 TO 4."},
      {"not Y or N", kConfirmation, "ok", "NOT TAKEN: TYPE Y OR N."},
  };
  // Each question's refusals, then its answer from the plain set; the confirmation's, then a yes.
  const std::vector<std::string> taken = TypedAnswers(kOhioSet, {"y"});
  std::vector<std::string> script;
  std::string expected = "ZAV LOTTO SETUP\n";
  for (int prompt = 0; prompt <= kConfirmation; ++prompt) {
    if (prompt == kConfirmation) expected += Repeated(kOhioSet);
    for (const Step& step : steps) {
      if (step.prompt != prompt) continue;
      script.push_back(step.typed);
      expected += PromptOf(prompt) + step.typed + "\n\a" + step.said + "\n";
    }
    script.push_back(taken.at(static_cast<std::size_t>(prompt)));
    expected += PromptOf(prompt) + script.back() + "\n";
  }
  expected += "CREATING FILES..\nTHE DATA FILES ARE WRITTEN.\n";

  ScriptedLines& lines = Lines(script);
  ASSERT_TRUE(RunPlainDialogue(lines));
  EXPECT_EQ(lines.transcript, expected);
  for (const Step& step : steps) {
    EXPECT_TRUE(step.said.starts_with("NOT TAKEN: ")) << step.rule;
  }
  EXPECT_EQ(ReadFile("LOTTO.SET"), SettingsFileOf(kOhioSet));
}

// Takes its parameter through the interface class because the fixture already brings the test base
// class with it.
class PlainRefusal : public PlainDialogueTest,
                     public ::testing::WithParamInterface<answercases::Refusal> {};

// Every answer the form refuses, with the words its refusal says.
const std::map<std::string_view, std::string_view> kRefusalWords = {
    {"StateBlanksOnly", "NOT TAKEN: THE ANSWER IS BLANK; TYPE 4 TO 16 CHARACTERS."},
    {"StateJustEnter", "NOT TAKEN: THE ANSWER IS BLANK; TYPE 4 TO 16 CHARACTERS."},
    {"StateThreeCharacters", "NOT TAKEN: \"ABC\" HAS 3 CHARACTERS; TYPE 4 TO 16."},
    {"StateSeventeenAfterTrimming",
     "NOT TAKEN: \"ABCDEFGHIJKLMNOPQ\" HAS 17 CHARACTERS; TYPE 4 TO 16."},
    {"CountJustEnter", "NOT TAKEN: THE ANSWER IS BLANK; TYPE A NUMBER FROM 33 TO 55."},
    {"Count32", "NOT TAKEN: 32 IS NOT FROM 33 TO 55."},
    {"Count56", "NOT TAKEN: 56 IS NOT FROM 33 TO 55."},
    {"CountOneDigit", "NOT TAKEN: 7 IS NOT FROM 33 TO 55."},
    {"CountThreeDigits", "NOT TAKEN: \"049\" HAS A LEADING ZERO; TYPE A NUMBER FROM 33 TO 55."},
    {"CountPlusSign", "NOT TAKEN: \"+5\" HAS A SIGN; TYPE A NUMBER FROM 33 TO 55."},
    {"CountMinusSign", "NOT TAKEN: \"-4\" HAS A SIGN; TYPE A NUMBER FROM 33 TO 55."},
    {"CountHex", "NOT TAKEN: \"0X\" IS NOT A NUMBER; TYPE A NUMBER FROM 33 TO 55."},
    {"CountInnerBlank", "NOT TAKEN: \"4 9\" IS NOT A NUMBER; TYPE A NUMBER FROM 33 TO 55."},
    {"CountLetters", "NOT TAKEN: \"AB\" IS NOT A NUMBER; TYPE A NUMBER FROM 33 TO 55."},
    {"CountLoneZero", "NOT TAKEN: 0 IS NOT FROM 33 TO 55."},
    {"CountTwoZeros", "NOT TAKEN: \"00\" HAS A LEADING ZERO; TYPE A NUMBER FROM 33 TO 55."},
    {"PicksLeadingZero", "NOT TAKEN: \"05\" HAS A LEADING ZERO; TYPE A NUMBER FROM 5 TO 7."},
    {"Picks4", "NOT TAKEN: 4 IS NOT FROM 5 TO 7."},
    {"Picks8", "NOT TAKEN: 8 IS NOT FROM 5 TO 7."},
    {"PicksJustEnter", "NOT TAKEN: THE ANSWER IS BLANK; TYPE A NUMBER FROM 5 TO 7."},
    {"PicksSign", "NOT TAKEN: \"+6\" HAS A SIGN; TYPE A NUMBER FROM 5 TO 7."},
    {"PicksLoneZero", "NOT TAKEN: 0 IS NOT FROM 5 TO 7."},
    {"BonusMaybe", "NOT TAKEN: TYPE Y OR N."},
    {"BonusJustEnter", "NOT TAKEN: THE ANSWER IS BLANK; TYPE Y OR N."},
    {"BonusBlanksOnly", "NOT TAKEN: THE ANSWER IS BLANK; TYPE Y OR N."},
    {"BonusDigit", "NOT TAKEN: TYPE Y OR N."},
    {"HitsLeadingZero", "NOT TAKEN: \"05\" HAS A LEADING ZERO; TYPE A NUMBER FROM 2 TO 4."},
    {"Hits1", "NOT TAKEN: 1 IS NOT FROM 2 TO 4."},
    {"Hits5", "NOT TAKEN: 5 IS NOT FROM 2 TO 4."},
    {"HitsLetter", "NOT TAKEN: \"X\" IS NOT A NUMBER; TYPE A NUMBER FROM 2 TO 4."},
    {"HitsLoneZero", "NOT TAKEN: 0 IS NOT FROM 2 TO 4."},
    {"ConfirmMaybe", "NOT TAKEN: TYPE Y OR N."},
    {"ConfirmJustEnter", "NOT TAKEN: THE ANSWER IS BLANK; TYPE Y OR N."},
    {"ConfirmOther", "NOT TAKEN: TYPE Y OR N."},
};

TEST_P(PlainRefusal, RingsSaysWhyItIsNotTakenAndAsksAgain) {
  const answercases::Refusal& refusal = GetParam();
  const auto words = kRefusalWords.find(refusal.name);
  ASSERT_NE(words, kRefusalWords.end()) << "no words for " << refusal.name;
  std::vector<std::string> answers = GoodAnswers();
  answers.insert(answers.begin() + refusal.prompt, refusal.answer);
  ScriptedLines& lines = Lines(answers);
  ASSERT_TRUE(RunPlainDialogue(lines));

  const std::string prompt = PromptOf(refusal.prompt);
  EXPECT_EQ(Count(lines.written, "\a"), 1) << lines.transcript;
  EXPECT_NE(lines.transcript.find(prompt + refusal.answer + "\n\a" + std::string(words->second) +
                                  "\n" + prompt + GoodAnswers()[refusal.prompt] + "\n"),
            std::string::npos)
      << lines.transcript;
  EXPECT_EQ(ReadFile("LOTTO.SET"), SettingsFileOf(kOhioSet));
}

// GoogleTest allows only letters, digits and underscores in these names and wants them unique,
// which binds the name column of kRefusals.
INSTANTIATE_TEST_SUITE_P(EveryQuestion, PlainRefusal, ::testing::ValuesIn(answercases::kRefusals),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PlainDialogueTest, AcceptsTheEdgesOfEveryRuleAndRepeatsThemUnderTheirNames) {
  for (const answercases::Acceptance& c : answercases::kAcceptances) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> answers = GoodAnswers();
    answers[c.prompt] = c.typed;
    ScriptedLines& lines = Lines(answers);
    ASSERT_TRUE(RunPlainDialogue(lines));
    EXPECT_EQ(Count(lines.written, "\a"), 0);
    // The repeat before the confirmation: the answer's name and what the form shows, without
    // the blank the form keeps behind "No".
    std::string shown = c.shown;
    while (shown.ends_with(' ')) shown.pop_back();
    EXPECT_NE(
        lines.written.find("\n" + std::string(kQuestions[c.prompt].label) + ": " + shown + "\n"),
        std::string::npos)
        << lines.transcript;
    EXPECT_EQ(ReadFile("LOTTO.SET"), SettingsFileOf(kOhioSet, c.prompt, c.stored));
  }
}

TEST_F(PlainDialogueTest, TheRepeatedAnswersEndInNoBlank) {
  ScriptedLines& lines = Lines(questiontable::Pass({"  new  york  ", "33", "5", "no", "2"}, "y"));
  ASSERT_TRUE(RunPlainDialogue(lines));
  const std::size_t from = lines.written.find("YOUR ANSWERS:\n");
  const std::size_t to = lines.written.find(PromptOf(kConfirmation));
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  const std::string repeat = lines.written.substr(from, to - from);
  EXPECT_EQ(repeat,
            "YOUR ANSWERS:\n"
            "STATE NAME: NEW  YORK\n"
            "NUMBERS: 33\n"
            "PICKS: 5\n"
            "BONUS NUMBER: No\n"
            "MINIMUM HITS: 2\n");
}

// A line that typing could not give names what in it could not be typed, in the user's terms,
// then says what the question takes.
TEST_F(PlainDialogueTest, RefusesALineThatCouldNotBeTypedIntoTheForm) {
  struct Case {
    const char* why;
    int prompt;
    std::string line;
    std::string named;  // what the refusal says is wrong
  };
  const Case cases[] = {
      {"a tab in a name", 0, "NEW\tYORK", "THE ANSWER HOLDS A TAB"},
      {"a carriage return inside a name", 0, "NEW\rYORK", "THE ANSWER HOLDS CTRL-M"},
      {"Ctrl-A, which the form takes as clearing the line", 0, "OHIO\x01",
       "THE ANSWER HOLDS CTRL-A"},
      {"an arrow key's sequence in a number", 1, "4\x1b[D9",
       "THE ANSWER HOLDS AN ESCAPE CODE (AN ARROW, FUNCTION OR ESC KEY)"},
      {"a lone Esc", 1, "\x1b", "THE ANSWER HOLDS AN ESCAPE CODE (AN ARROW, FUNCTION OR ESC KEY)"},
      {"a tab in a yes, which the form would ignore", 3, "Y\tES", "THE ANSWER HOLDS A TAB"},
      {"DEL", 4, "3\x7f", "THE ANSWER HOLDS A CONTROL CODE"},
      {"a C1 control, the 8-bit CSI", 4,
       "\xc2\x9b"
       "3",
       "THE ANSWER HOLDS A CONTROL CODE"},
      {"broken UTF-8", 0, "OH\xffIO", "THE ANSWER HOLDS A BYTE THAT IS NO CHARACTER"},
      {"a UTF-8 character cut short", 0, "OHIO\xc3",
       "THE ANSWER HOLDS A BYTE THAT IS NO CHARACTER"},
      {"an overlong form of a slash", 0, "OH\xc0\xafIO",
       "THE ANSWER HOLDS A BYTE THAT IS NO CHARACTER"},
      {"the euro sign", 0, "\xe2\x82\xacuro",
       "\"\xe2\x82\xac\" IS NOT A CHARACTER OF THE PC CHARACTER SET"},
      {"a Chinese character, the first one the PC lacks", 0, "\xc3\xa9t\xe6\x97\xa5\xe2\x82\xac",
       "\"\xe6\x97\xa5\" IS NOT A CHARACTER OF THE PC CHARACTER SET"},
      {"an emoji in a number", 1, "4\xf0\x9f\x98\x80",
       "\"\xf0\x9f\x98\x80\" IS NOT A CHARACTER OF THE PC CHARACTER SET"},
      {"the PC's glyph for a control code", 0, "\xe2\x98\xbaOHIO",
       "\"\xe2\x98\xba\" IS NOT A CHARACTER OF THE PC CHARACTER SET"},
      {"a decomposed letter the PC has, before the euro sign", 0,
       "QUE\xcc\x81"
       "BEC\xe2\x82\xac",
       "\"\xe2\x82\xac\" IS NOT A CHARACTER OF THE PC CHARACTER SET"},
      {"a letter with a mark the PC has no composition of, named with its mark", 0,
       "OHIO O\xcc\x83", "\"O\xcc\x83\" IS NOT A CHARACTER OF THE PC CHARACTER SET"},
      {"a name with blanks beyond the line's length", 0, "IOWA" + std::string(123, ' '),
       "THE ANSWER HAS MORE THAN 126 CHARACTERS"},
      {"a confirmation beyond the line's length", kConfirmation, std::string(127, 'y'),
       "THE ANSWER HAS MORE THAN 126 CHARACTERS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> answers = GoodAnswers();
    answers.insert(answers.begin() + c.prompt, c.line);
    ScriptedLines& lines = Lines(answers);
    ASSERT_TRUE(RunPlainDialogue(lines));
    EXPECT_EQ(Count(lines.written, "\a"), 1);
    const std::string refusal = "NOT TAKEN: " + c.named + TypeInstead(c.prompt);
    EXPECT_NE(lines.written.find(PromptOf(c.prompt) + "\a" + refusal + "\n" + PromptOf(c.prompt)),
              std::string::npos)
        << lines.written;
    EXPECT_EQ(ReadFile("LOTTO.SET"), SettingsFileOf(kOhioSet));
  }
}

TEST_F(PlainDialogueTest, ADeclinedConfirmationStartsAfreshWithNothingKept) {
  std::vector<std::string> script = questiontable::Pass({"first", "33", "5", "Y", "2"}, "no");
  const std::vector<std::string> second = questiontable::Pass({"second", "55", "7", "N", "4"}, "Y");
  script.insert(script.end(), second.begin(), second.end());
  ScriptedLines& lines = Lines(script);
  int reads = 0;
  std::optional<LotterySettings> atRestart;
  bool emptyAtRestart = false;
  std::string writtenAtRestart;
  lines.beforeRead = [&] {
    // The first read of the second pass: after every answer of the first and its confirmation.
    if (++reads == questiontable::kQuestionCount + 2) {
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
  const std::string restart = PromptOf(kConfirmation) + "\n" + "ZAV LOTTO SETUP\n" + PromptOf(0);
  EXPECT_TRUE(writtenAtRestart.ends_with(restart)) << writtenAtRestart;
  EXPECT_EQ(Count(lines.written, "ZAV LOTTO SETUP"), 2);
  EXPECT_EQ(Count(lines.written, "CREATING FILES.."), 1);
  EXPECT_EQ(ReadFile("LOTTO.SET"), "SECOND\r\n55\r\n7\r\nN\r\n4\r\n");
  EXPECT_FALSE(std::filesystem::exists("WHEEL.LST"));
}

TEST_F(PlainDialogueTest, TheEndOfTheInputEndsItWithNothingWritten) {
  const std::vector<std::string> scripts[] = {
      {},                                           // at the first question
      {"OHIO", "49"},                               // on the way
      TypedAnswers(kOhioSet),                       // at the confirmation
      TypedAnswers(kOhioSet, {"maybe"}),            // after a refused confirmation
      TypedAnswers(kOhioSet, {"N", "IOWA", "33"}),  // after a decline
  };
  for (const std::vector<std::string>& script : scripts) {
    SCOPED_TRACE(script.size());
    ScriptedLines& lines = Lines(script);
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
