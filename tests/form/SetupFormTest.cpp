// The setup form driven in-process by key scripts on a scripted console, each test in a fresh
// temporary directory because a confirmed form creates the data files in the current one. The
// screen is read cell by cell: positions, colours, what an accepted answer leaves behind, and
// what a refused one wipes.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console/Console.h"
#include "datafiles/FileFailure.h"
#include "datafiles/LotterySettings.h"
#include "form/AnswerCases.h"
#include "form/SetupForm.h"
#include "support/QuestionTable.h"
#include "support/ScratchDirectoryTest.h"
#include "support/ScriptedConsole.h"

namespace {

using questiontable::kAnswerColumn;
using questiontable::kConfirmAnswerColumn;
using questiontable::kConfirmRow;
using questiontable::kQuestions;

constexpr TextAttribute kGrey = 0x07;
constexpr TextAttribute kYellow = 0x0E;
constexpr TextAttribute kBlackOnGrey = 0x70;
constexpr TextAttribute kCyan = 0x0B;
constexpr TextAttribute kWhite = 0x0F;

// One prompt of the form: each question's, then the confirmation's (index kConfirmation).
struct Prompt {
  int column;
  int row;
  std::string text;
  TextAttribute echo;
  int AnswerColumn() const { return column + static_cast<int>(text.size()); }
};

const std::vector<Prompt>& Prompts() {
  static const std::vector<Prompt> prompts = [] {
    std::vector<Prompt> all;
    all.reserve(kQuestions.size() + 1);
    for (const questiontable::QuestionRow& question : kQuestions) {
      all.push_back(
          {questiontable::kPromptColumn, question.row, std::string(question.prompt), kYellow});
    }
    all.push_back({questiontable::kConfirmColumn, kConfirmRow,
                   std::string(questiontable::kConfirmPrompt), kGrey});
    return all;
  }();
  return prompts;
}
using answercases::kConfirmation;

// Answers that pass every question and confirm.
std::vector<std::string> GoodAnswers() {
  return questiontable::TypedAnswers(questiontable::kOhioSet, {"Y"});
}

std::string Lines(const std::vector<std::string>& answers) {
  std::string bytes;
  for (const std::string& answer : answers) bytes += answer + "\r";
  return bytes;
}

// A whole pass: an answer to every question, then the confirmation.
std::string Lines(const questiontable::Answers& answers, std::string_view confirmation) {
  return Lines(questiontable::Pass(answers, confirmation));
}

// A row as it shows once only the prompt stands on it.
std::string PromptOnlyRow(const Prompt& prompt) {
  std::string row = std::string(prompt.column - 1, ' ') + prompt.text;
  return row + std::string(80 - row.size(), ' ');
}

class SetupFormTest : public ScratchDirectoryTest {
 protected:
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    gLotterySettings = LotterySettings{};
    BindConsole(&console_);
  }
  void TearDown() override {
    BindConsole(nullptr);
    ScratchDirectoryTest::TearDown();
  }

  void Type(const std::string& bytes) { console_.AddBytes(bytes); }
  const ScreenModel& Screen() { return console_.Screen(); }
  std::string Text(int column, int row, std::size_t length) {
    return Screen().RowText(row).substr(column - 1, length);
  }
  // True when every cell of the run has `attribute`.
  ::testing::AssertionResult Coloured(int column, int row, int length, TextAttribute attribute) {
    for (int c = column; c < column + length; ++c) {
      const TextAttribute actual = Screen().At(c, row).attribute;
      if (actual != attribute) {
        return ::testing::AssertionFailure() << "cell (" << c << ", " << row << ") has attribute "
                                             << int(actual) << ", not " << int(attribute);
      }
    }
    return ::testing::AssertionSuccess();
  }
  // Keeps a copy of the screen each time a key is asked for with the cursor at the start of
  // `prompt`'s answer, that is, each time the question is asked.
  std::vector<ScreenModel>& SnapshotsAt(const Prompt& prompt) {
    console_.OnKeyRequest([this, prompt](const ScreenModel& screen) {
      if (screen.CursorColumn() == prompt.AnswerColumn() && screen.CursorRow() == prompt.row) {
        snapshots_.push_back(screen);
      }
    });
    return snapshots_;
  }
  bool DirectoryEmpty() const { return std::filesystem::is_empty(Directory()); }

  ScriptedConsole console_;
  std::vector<ScreenModel> snapshots_;
};

TEST_F(SetupFormTest, DrawsTheFormInItsPlacesAndColours) {
  Type(Lines(questiontable::Answers(questiontable::kNewYorkSet), "yes"));
  RunSetupForm();

  // The header, on a screen cleared in yellow.
  EXPECT_EQ(Text(30, 2, 17), " ZAV LOTTO SETUP ");
  EXPECT_TRUE(Coloured(30, 2, 17, kBlackOnGrey));
  EXPECT_TRUE(Coloured(1, 1, 80, kYellow));
  EXPECT_TRUE(Coloured(1, 2, 29, kYellow));
  EXPECT_TRUE(Coloured(47, 2, 34, kYellow));

  for (int i = 0; i <= kConfirmation; ++i) {
    const Prompt& prompt = Prompts()[i];
    const std::string shown(i == kConfirmation ? "Yes" : kQuestions[i].newYork.shown);
    SCOPED_TRACE(prompt.text);
    EXPECT_EQ(Text(prompt.column, prompt.row, prompt.text.size()), prompt.text);
    EXPECT_TRUE(Coloured(prompt.column, prompt.row, int(prompt.text.size()),
                         i == kConfirmation ? kCyan : kGrey));
    // The cleaned-up answer and the 20 blanks behind it, in the echo colour.
    const int answer = prompt.AnswerColumn();
    EXPECT_EQ(Text(answer, prompt.row, shown.size() + 20), shown + std::string(20, ' '));
    EXPECT_TRUE(Coloured(answer, prompt.row, int(shown.size()) + 20, prompt.echo));
    EXPECT_EQ(Text(1, prompt.row, prompt.column - 1), std::string(prompt.column - 1, ' '));
  }
  // The 69 blanks of the wipe end at column 78 in light grey; the cleared yellow stays beyond.
  EXPECT_TRUE(Coloured(75, 6, 4, kGrey));
  EXPECT_TRUE(Coloured(79, 6, 2, kYellow));
  // From column 20 of row 18 they run into columns 1 to 8 of row 19.
  EXPECT_TRUE(Coloured(1, 19, 8, kCyan));
  EXPECT_TRUE(Coloured(9, 19, 72, kYellow));

  EXPECT_EQ(Text(35, 23, 16), "CREATING FILES..");
  EXPECT_TRUE(Coloured(35, 23, 16, kWhite));
  EXPECT_EQ(Screen().CursorColumn(), 51);
  EXPECT_EQ(Screen().CursorRow(), 23);
  EXPECT_EQ(Screen().Attribute(), kWhite);
  EXPECT_EQ(console_.Bells(), 0);
}

TEST_F(SetupFormTest, HandsTheCleanedAnswersToTheDataFiles) {
  Type(Lines(questiontable::Answers(questiontable::kNewYorkSet), "y"));
  RunSetupForm();

  EXPECT_EQ(gLotterySettings.StateName.Str(), "NEW YORK");
  EXPECT_EQ(gLotterySettings.NumberCount, 49);
  EXPECT_EQ(gLotterySettings.PickCount, 6);
  EXPECT_EQ(gLotterySettings.BonusDrawn.Str(), "Y");
  EXPECT_EQ(gLotterySettings.MinimumHits, 3);
  EXPECT_EQ(ReadFile("LOTTO.SET"), questiontable::SettingsFileOf(questiontable::kNewYorkSet));
}

TEST_F(SetupFormTest, KeepsTheLayoutOnTheSmallestScreen) {
  ScriptedConsole small({}, ScreenModel::kMinRows);
  BindConsole(&small);
  small.AddBytes(Lines(GoodAnswers()));
  RunSetupForm();
  // Nothing scrolled: the header is still on row 2 and the last line on row 23.
  EXPECT_EQ(small.Screen().RowText(2).substr(29, 17), " ZAV LOTTO SETUP ");
  EXPECT_EQ(small.Screen().RowText(23).substr(34, 16), "CREATING FILES..");
  EXPECT_EQ(small.Screen().CursorRow(), 23);
}

// A refused answer, then a good one: one bell, the question asked again on a wiped row, and the
// form goes on as if only the good answer had been typed.
using answercases::Refusal;

class RefusedAnswer : public SetupFormTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedAnswer, RingsOnceAndAsksAgainOnAWipedRow) {
  const Refusal& refusal = GetParam();
  const Prompt& prompt = Prompts()[refusal.prompt];
  std::vector<std::string> answers = GoodAnswers();
  answers.insert(answers.begin() + refusal.prompt, refusal.answer);
  Type(Lines(answers));
  std::vector<ScreenModel>& asked = SnapshotsAt(prompt);

  RunSetupForm();

  EXPECT_EQ(console_.Bells(), 1);
  ASSERT_EQ(asked.size(), 2u) << "the question is asked exactly twice";
  EXPECT_EQ(asked[1].RowText(prompt.row), PromptOnlyRow(prompt));
  EXPECT_EQ(gLotterySettings.StateName.Str(), "OHIO");
  EXPECT_EQ(gLotterySettings.NumberCount, 49);
  EXPECT_EQ(gLotterySettings.PickCount, 6);
  EXPECT_EQ(gLotterySettings.BonusDrawn.Str(), "N");
  EXPECT_EQ(gLotterySettings.MinimumHits, 3);
  EXPECT_EQ(ReadFile("LOTTO.SET"), questiontable::SettingsFileOf(questiontable::kOhioSet));
}

INSTANTIATE_TEST_SUITE_P(EveryQuestion, RefusedAnswer, ::testing::ValuesIn(answercases::kRefusals),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SetupFormTest, RingsTheBellWithTheCursorAtTheAnswer) {
  // A refusal at the first two questions and at the confirmation.
  std::vector<std::string> answers = GoodAnswers();
  answers.insert(answers.begin() + kConfirmation, "x");
  answers.insert(answers.begin() + 1, "7");
  answers.insert(answers.begin(), "abc");
  Type(Lines(answers));
  RunSetupForm();
  const std::vector<std::pair<int, int>> expected = {{kAnswerColumn, kQuestions[0].row},
                                                     {kAnswerColumn, kQuestions[1].row},
                                                     {kConfirmAnswerColumn, kConfirmRow}};
  EXPECT_EQ(console_.BellCursors(), expected);
}

TEST_F(SetupFormTest, AcceptsTheEdgesOfEveryRule) {
  for (const answercases::Acceptance& c : answercases::kAcceptances) {
    SCOPED_TRACE(c.name);
    ScriptedConsole console;
    BindConsole(&console);
    std::vector<std::string> answers = GoodAnswers();
    answers[c.prompt] = c.typed;
    console.AddBytes(Lines(answers));
    RunSetupForm();

    const Prompt& prompt = Prompts()[c.prompt];
    EXPECT_EQ(console.Bells(), 0);
    EXPECT_EQ(console.Screen().RowText(prompt.row).substr(prompt.AnswerColumn() - 1),
              c.shown + std::string(80 - prompt.AnswerColumn() + 1 - c.shown.size(), ' '));
    EXPECT_EQ(ReadFile("LOTTO.SET"),
              questiontable::SettingsFileOf(questiontable::kOhioSet, c.prompt, c.stored));
  }
}

TEST_F(SetupFormTest, TheTwentyBlanksWipeOnlyTwentyColumnsOfTheTyping) {
  // "No " is three columns wide: with the 20 blanks it covers columns 47 to 69, and what was
  // typed beyond stays as it was echoed.
  constexpr int kBonus = questiontable::IndexOf("Bonus");
  std::vector<std::string> answers = GoodAnswers();
  answers[kBonus] = "n" + std::string(29, 'x');
  answers[kConfirmation] = "y" + std::string(29, 'z');
  Type(Lines(answers));
  RunSetupForm();
  EXPECT_EQ(Text(kAnswerColumn, kQuestions[kBonus].row, 34),
            "No " + std::string(20, ' ') + std::string(7, 'x') + "    ");
  EXPECT_EQ(Text(kConfirmAnswerColumn, kConfirmRow, 38),
            "Yes" + std::string(20, ' ') + std::string(7, 'z') + std::string(8, ' '));
}

TEST_F(SetupFormTest, TheBlanksBehindALongNameRunIntoTheNextRow) {
  struct Case {
    const char* name;
    std::string typed;  // leading blanks push the echo over the end of row 6
    std::string shown;
    std::string row7;
  };
  // Echoed from column 47, the typing ends in column 3 of row 7 either way.
  const Case cases[] = {
      {"sixteen characters: two blanks", std::string(21, ' ') + "abcdefghijklmnop",
       "ABCDEFGHIJKLMNOP", "  p"},
      {"fifteen characters: one blank", std::string(22, ' ') + "abcdefghijklmno", "ABCDEFGHIJKLMNO",
       " no"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedConsole console;
    BindConsole(&console);
    std::vector<std::string> answers = GoodAnswers();
    answers[0] = c.typed;
    console.AddBytes(Lines(answers));
    RunSetupForm();
    EXPECT_EQ(console.Screen().RowText(6).substr(46),
              c.shown + std::string(34 - c.shown.size(), ' '));
    EXPECT_EQ(console.Screen().RowText(7).substr(0, 3), c.row7);
  }
}

TEST_F(SetupFormTest, ADeclinedConfirmationStartsAfreshWithNothingKept) {
  Type(Lines({"first", "33", "5", "Y", "2"}, "no"));
  Type(Lines({"second", "55", "7", "N", "4"}, "Y"));
  std::vector<ScreenModel> asked;
  std::optional<LotterySettings> atRestart;
  bool emptyAtRestart = false;
  console_.OnKeyRequest([&](const ScreenModel& screen) {
    if (screen.CursorColumn() == kAnswerColumn && screen.CursorRow() == kQuestions[0].row) {
      asked.push_back(screen);
      if (asked.size() == 2) {
        atRestart = gLotterySettings;
        emptyAtRestart = DirectoryEmpty();
      }
    }
  });

  RunSetupForm();

  ASSERT_EQ(asked.size(), 2u);
  const ScreenModel& restart = asked[1];
  // The screen is as fresh as the first time: header and the first prompt, all else blank.
  EXPECT_EQ(restart.RowText(2), asked[0].RowText(2));
  EXPECT_EQ(restart.RowText(6), PromptOnlyRow(Prompts()[0]));
  for (int row = 7; row <= restart.Rows(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(restart.RowText(row), std::string(80, ' '));
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(restart.At(column, row).attribute, kYellow);
    }
  }
  ASSERT_TRUE(atRestart.has_value());
  EXPECT_TRUE(atRestart->StateName.Empty());
  EXPECT_TRUE(atRestart->BonusDrawn.Empty());
  EXPECT_TRUE(emptyAtRestart);

  EXPECT_EQ(console_.Bells(), 0);
  EXPECT_EQ(gLotterySettings.StateName.Str(), "SECOND");
  EXPECT_EQ(gLotterySettings.NumberCount, 55);
  EXPECT_EQ(gLotterySettings.PickCount, 7);
  EXPECT_EQ(gLotterySettings.BonusDrawn.Str(), "N");
  EXPECT_EQ(gLotterySettings.MinimumHits, 4);
  EXPECT_EQ(ReadFile("LOTTO.SET"), "SECOND\r\n55\r\n7\r\nN\r\n4\r\n");
}

TEST_F(SetupFormTest, WritesNothingBeforeAYes) {
  using questiontable::kOhioSet;
  using questiontable::TypedAnswers;
  const std::vector<std::string> scripts[] = {
      TypedAnswers(kOhioSet),                            // stopped at the confirmation
      TypedAnswers(kOhioSet, {"N", "IOWA", "33"}),       // declined, stopped on the way
      TypedAnswers(kOhioSet, {"maybe", "", "nothing"}),  // refused and declined
  };
  for (const std::vector<std::string>& script : scripts) {
    SCOPED_TRACE(Lines(script));
    ScriptedConsole console;
    BindConsole(&console);
    console.AddBytes(Lines(script));
    EXPECT_THROW(RunSetupForm(), ScriptExhausted);
    EXPECT_TRUE(DirectoryEmpty());
  }
}

TEST_F(SetupFormTest, LetsAFileFailurePass) {
  // A directory where the settings file belongs cannot be replaced by a file.
  std::filesystem::create_directory("LOTTO.SET");
  Type(Lines(GoodAnswers()));
  EXPECT_THROW(RunSetupForm(), FileFailure);
  EXPECT_EQ(Text(35, 23, 16), "CREATING FILES..");
}

}  // namespace
