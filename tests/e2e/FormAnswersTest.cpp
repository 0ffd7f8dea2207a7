// The form's answers in a real terminal: each refused answer rings the bell once and asks the
// same question again on a wiped row, a declined confirmation starts the form over with nothing
// kept, and a long state name with its trailing blanks wraps onto the next row as the old
// screen did.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "FormDriver.h"

namespace formdriver {
namespace {

using questiontable::kConfirmation;

struct RefusedAnswer {
  const char* name;
  int step;  // a question's index, or kConfirmation
  std::string typed;
};

void PrintTo(const RefusedAnswer& refused, std::ostream* out) {
  *out << refused.name << " \"" << refused.typed << "\"";
}

class FormRefusedAnswer : public FormTest, public ::testing::WithParamInterface<RefusedAnswer> {
 protected:
  ::testing::AssertionResult WaitForStep(int step) const {
    return step == kConfirmation ? WaitForConfirmation() : WaitForQuestion(step);
  }
};

TEST_P(FormRefusedAnswer, RingsTheBellAndAsksTheSameQuestionAgain) {
  const RefusedAnswer& refused = GetParam();
  const TmuxSession& session = Start();
  ASSERT_TRUE(Answer(kNewYork, 0, refused.step));
  ASSERT_TRUE(WaitForStep(refused.step));
  ASSERT_EQ(Recording().Bells(), 0);

  session.SendBytes(refused.typed + "\r");
  ASSERT_TRUE(Recording().WaitForBells(1)) << Where();
  // The typed text is wiped and the cursor is back at the answer column.
  ASSERT_TRUE(WaitForStep(refused.step));
  // The form has not moved on: the row of the next step is still empty.
  if (refused.step + 1 < kQuestionCount) {
    EXPECT_EQ(session.Row(kQuestions.at(refused.step + 1).row - 1), "") << Where();
  } else if (refused.step + 1 == kQuestionCount) {
    EXPECT_EQ(session.Row(kConfirmRow - 1), "") << Where();
  } else {
    EXPECT_EQ(session.Row(22), "") << Where();
  }
  EXPECT_TRUE(DataFileNames().empty());

  // A good answer now goes through as if nothing had happened.
  if (refused.step < kConfirmation) {
    ASSERT_TRUE(Answer(kNewYork, refused.step));
  }
  ASSERT_TRUE(Confirm("Y"));
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_EQ(DataFile("LOTTO.SET"), kNewYorkSettings);
  EXPECT_EQ(Recording().Bells(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    FormQuestions, FormRefusedAnswer,
    ::testing::Values(
        RefusedAnswer{"StateBlanksOnly", 0, "      "}, RefusedAnswer{"StateJustEnter", 0, ""},
        RefusedAnswer{"StateThreeCharacters", 0, "Ohi"},
        RefusedAnswer{"StateThreeAfterTrimming", 0, "   ohi   "},
        RefusedAnswer{"StateSeventeenCharacters", 0, "ABCDEFGHIJKLMNOPQ"},
        RefusedAnswer{"StateSeventeenAfterTrimming", 0, "  abcdefghijklmnopq "},
        RefusedAnswer{"NumbersBelowRange", 1, "32"}, RefusedAnswer{"NumbersAboveRange", 1, "56"},
        RefusedAnswer{"NumbersOneDigit", 1, "7"}, RefusedAnswer{"NumbersLeadingZero", 1, "049"},
        RefusedAnswer{"NumbersSigned", 1, "+5"}, RefusedAnswer{"NumbersNotDigits", 1, "4x"},
        RefusedAnswer{"PicksLeadingZero", 2, "05"}, RefusedAnswer{"PicksAboveRange", 2, "8"},
        RefusedAnswer{"PicksBelowRange", 2, "4"}, RefusedAnswer{"BonusMaybe", 3, "maybe"},
        RefusedAnswer{"BonusJustEnter", 3, ""}, RefusedAnswer{"HitsBelowRange", 4, "1"},
        RefusedAnswer{"HitsAboveRange", 4, "5"}, RefusedAnswer{"HitsLeadingZero", 4, "05"},
        RefusedAnswer{"ConfirmationOk", kConfirmation, "ok"},
        RefusedAnswer{"ConfirmationJustEnter", kConfirmation, ""}),
    [](const auto& row) { return std::string(row.param.name); });

using FormDeclined = FormTest;

TEST_F(FormDeclined, DecliningStartsOverAndOnlyTheLastPassIsWritten) {
  const TmuxSession& session = Start();
  // A first pass that would write a wheel list (six picks); the second has seven.
  ASSERT_TRUE(Answer({"iowa", "33", "6", "Yellow", "2"}));
  ASSERT_TRUE(Confirm("nope"));

  // The form afresh: the first prompt alone under the header, nothing of the first pass.
  ASSERT_TRUE(WaitForQuestion(0));
  ASSERT_TRUE(session.WaitUntil([&] {
    for (int row = 7; row <= 25; ++row) {
      if (!session.Row(row - 1).empty()) return false;
    }
    return true;
  })) << Where();
  EXPECT_EQ(Screen().Text(30, 2, 17), " ZAV LOTTO SETUP ");
  EXPECT_EQ(Recording().Bells(), 0);
  // Nothing is written before a "Y".
  EXPECT_TRUE(DataFileNames().empty());

  // Two blanks inside the name stay two.
  ASSERT_TRUE(Answer({"  new  york", "55", "7", "n", "4"}));
  ASSERT_TRUE(WaitForConfirmation());
  const ColouredScreen form = Screen();
  // What each answer shows, with the blanks behind it.
  const Answers shown{"NEW  YORK   ", "55 ", "7 ", "No  ", "4 "};
  for (std::size_t i = 0; i < kQuestions.size(); ++i) {
    EXPECT_EQ(form.Text(kAnswerColumn, kQuestions[i].row, static_cast<int>(shown[i].size())),
              shown[i])
        << form.Describe();
  }

  session.SendBytes("yellow\r");
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_EQ(DataFile("LOTTO.SET"), "NEW  YORK\r\n55\r\n7\r\nN\r\n4\r\n");
  EXPECT_EQ(DataFileNames(), (std::vector<std::string>{"DEFAULT.LOT", "LOTTO.DEF", "LOTTO.LST",
                                                       "LOTTO.SET", "TICKET1.LOT", "TICKET2.LOT"}));
  for (const char* ticket : {"DEFAULT.LOT", "TICKET1.LOT", "TICKET2.LOT"}) {
    SCOPED_TRACE(ticket);
    EXPECT_TRUE(IsTicketFile(DataFile(ticket), 7, 55)) << DataFile(ticket);
  }
}

struct LongName {
  const char* name;
  std::string typed;     // echoed from column 47 of row 6, running over into row 7
  std::string shown;     // from column 47 of row 6 once accepted
  std::string echoRow7;  // row 7 while typing
  std::string leftRow7;  // row 7 once accepted
};

void PrintTo(const LongName& name, std::ostream* out) {
  *out << name.name;
}

class FormLongName : public FormTest, public ::testing::WithParamInterface<LongName> {};

TEST_P(FormLongName, TheNameAndTwentyBlanksFromTheAnswerColumnWrapOntoTheNextRow) {
  const LongName& name = GetParam();
  const TmuxSession& session = Start();
  ASSERT_TRUE(WaitForQuestion(0));
  session.SendBytes(name.typed);
  const int tail = static_cast<int>(name.echoRow7.size());
  ASSERT_TRUE(session.WaitUntil([&] {
    return session.Row(6) == name.echoRow7 && CursorAt(tail + 1, 7);
  })) << Where();

  session.SendBytes("\r");
  ASSERT_TRUE(WaitForQuestion(1));
  const ColouredScreen screen = Screen();
  const std::string row6 = std::string(9, ' ') + std::string(kQuestions[0].prompt) + name.shown;
  EXPECT_EQ(screen.Text(1, 6, 80), row6 + std::string(80 - row6.size(), ' ')) << screen.Describe();
  EXPECT_TRUE(
      screen.InColours(kAnswerColumn, 6, static_cast<int>(name.shown.size()), kFgYellow, kBgBlack))
      << screen.Describe();
  EXPECT_EQ(session.Row(6), name.leftRow7) << Where();
  // The next prompt is drawn whole on its own row.
  EXPECT_EQ(screen.Text(1, 8, 80),
            std::string(9, ' ') + std::string(kQuestions[1].prompt) + std::string(34, ' '))
      << screen.Describe();
}

INSTANTIATE_TEST_SUITE_P(
    FormStateNames, FormLongName,
    ::testing::Values(
        // Two of the twenty blanks land in columns 1 and 2 of row 7, over the typed "op".
        LongName{"Sixteen", std::string(20, ' ') + "abcdefghijklmnop", "ABCDEFGHIJKLMNOP", "op",
                 ""},
        LongName{"Fifteen", std::string(20, ' ') + "abcdefghijklmno", "ABCDEFGHIJKLMNO", "o", ""},
        // Typed one column further than the twenty blanks reach: that column keeps its letter.
        LongName{"TypedPastTheBlanks", std::string(21, ' ') + "abcdefghijklmnop",
                 "ABCDEFGHIJKLMNOP", "nop", "  p"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace formdriver
