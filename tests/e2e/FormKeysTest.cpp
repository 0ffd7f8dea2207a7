// The line editor's keys as a user types them at the form in a real terminal: the bytes a
// terminal sends for Backspace, Esc (alone and before letters), cursor and function keys and the
// control keys, what each leaves in the answer on the screen, and what reaches LOTTO.SET.
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "FormDriver.h"

namespace formdriver {
namespace {

struct KeyStep {
  std::string bytes;
  std::string echo;  // the answer as it shows once the bytes are taken
};

struct KeyScript {
  const char* name;
  int question;  // where the script is typed; the other answers are the usual ones
  std::vector<KeyStep> steps;
  std::string settings;  // LOTTO.SET afterwards
};

void PrintTo(const KeyScript& script, std::ostream* out) {
  *out << script.name;
}

const std::string kNewYorkFile(kNewYorkSettings);
// The same with the bonus question answered no.
const std::string kNewYorkWithoutBonusFile =
    questiontable::SettingsFileOf(questiontable::kNewYorkSet, questiontable::IndexOf("Bonus"), "N");

class FormKeys : public FormTest, public ::testing::WithParamInterface<KeyScript> {
 protected:
  // Types the steps on the question's row, each awaited on the screen, so a lone Esc is
  // followed by the pause that makes it the Esc key.
  void TypeSteps(int row, int column, std::string_view prompt, const std::vector<KeyStep>& steps) {
    const std::string promptPart =
        std::string(static_cast<std::size_t>(column - 1 - prompt.size()), ' ') +
        std::string(prompt);
    for (const KeyStep& step : steps) {
      SCOPED_TRACE("after \"" + step.bytes + "\"");
      Session().SendBytes(step.bytes);
      ASSERT_TRUE(WaitForEcho(column, row, step.echo));
      // The prompt in front of the answer is never touched.
      EXPECT_EQ(Screen().Text(1, row, column - 1), promptPart) << Where();
    }
  }
};

TEST_P(FormKeys, LeaveTheAnswerTheyShouldAndNothingElse) {
  const KeyScript& script = GetParam();
  const TmuxSession& session = Start();
  ASSERT_TRUE(Answer(kNewYork, 0, script.question));
  ASSERT_TRUE(WaitForQuestion(script.question));
  const Question& question = kQuestions.at(static_cast<std::size_t>(script.question));
  TypeSteps(question.row, kAnswerColumn, question.prompt, script.steps);
  if (HasFatalFailure()) return;
  session.SendBytes("\r");
  ASSERT_TRUE(Answer(kNewYork, script.question + 1));
  ASSERT_TRUE(Confirm("Y"));
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_EQ(DataFile("LOTTO.SET"), script.settings);
}

INSTANTIATE_TEST_SUITE_P(
    FormEditing, FormKeys,
    ::testing::Values(
        KeyScript{"BackspaceAsDel",
                  0,
                  {{"new yorx", "new yorx"}, {"\x7f", "new yor"}, {"k", "new york"}},
                  kNewYorkFile},
        KeyScript{"BackspaceAsCtrlH", 1, {{"48", "48"}, {"\x08", "4"}, {"9", "49"}}, kNewYorkFile},
        KeyScript{"CtrlSAsBackspace", 2, {{"7", "7"}, {"\x13", ""}, {"6", "6"}}, kNewYorkFile},
        KeyScript{"BackspacesOnAnEmptyLineDoNothing",
                  2,
                  {{"\x7f\x08\x13", ""}, {"6", "6"}},
                  kNewYorkFile},
        KeyScript{"EscAloneClearsTheLine",
                  0,
                  {{"ohio", "ohio"}, {"\x1b", ""}, {"new york", "new york"}},
                  kNewYorkFile},
        KeyScript{
            "CtrlAClearsTheLine", 1, {{"55", "55"}, {"\x01", ""}, {"49", "49"}}, kNewYorkFile},
        KeyScript{"CursorKeysIgnoredWhole",
                  0,
                  {{"new ", "new "}, {"\x1b[A\x1b[B\x1b[C\x1b[D", "new "}, {"york", "new york"}},
                  kNewYorkFile},
        KeyScript{"FunctionKeysIgnoredWhole",
                  0,
                  {{"new", "new"}, {"\x1bOP", "new"}, {"\x1b[15~", "new"}, {" york", "new york"}},
                  kNewYorkFile},
        // The form has no use for Alt: Esc sent with the letters after it clears the line and
        // keeps them.
        KeyScript{"EscWithLettersClearsTheLineAndKeepsThem",
                  0,
                  {{"ohio", "ohio"}, {"\x1bnew", "new"}, {" york", "new york"}},
                  kNewYorkFile},
        // A terminal's late replies to some other program's queries are not typing.
        KeyScript{"Osc11ColourReplyIgnoredWhole",
                  0,
                  {{"new", "new"},
                   {"\x1b]11;rgb:0000/0000/0000\x1b\\", "new"},
                   {"\x1b]11;rgb:ffff/ffff/ffff\x07", "new"},
                   {" york", "new york"}},
                  kNewYorkFile},
        KeyScript{"DcsReplyIgnoredWhole",
                  1,
                  {{"4", "4"}, {"\x1bP1$r0m\x1b\\", "4"}, {"9", "49"}},
                  kNewYorkFile},
        KeyScript{"TabCtrlCAndCtrlZIgnored", 1, {{"4\t\x03\x1a", "4"}, {"9", "49"}}, kNewYorkFile},
        // The refused "new" is the line entered last; Ctrl-F brings all of it back.
        KeyScript{"CtrlFRecallsTheRefusedLine",
                  0,
                  {{"new\r", ""}, {"\x06", "new"}, {" york", "new york"}},
                  kNewYorkFile},
        KeyScript{"CtrlDRecallsOneCharacterAtATime",
                  1,
                  {{"499\r", ""}, {"\x04", "4"}, {"\x04", "49"}},
                  kNewYorkFile},
        // The line before is "6", one character: from the fourth position there is nothing.
        KeyScript{"RecallPastTheEndOfTheLastLineBringsNothing",
                  3,
                  {{"nop", "nop"}, {"\x06\x04", "nop"}},
                  kNewYorkWithoutBonusFile}),
    [](const auto& row) { return std::string(row.param.name); });

using FormEnterKeys = FormKeys;

// Line feed (Ctrl-J, as some terminals and clients send Enter) and keypad Enter in application
// mode submit an answer and the confirmation as CR does.
TEST_F(FormEnterKeys, LineFeedAndKeypadEnterSubmitAsCrDoes) {
  const TmuxSession& session = Start();
  const Answers typed{"new york\n", "49\x1bOM", "6\n", "y\x1bOM", "3\n"};
  for (int i = 0; i < kQuestionCount; ++i) {
    SCOPED_TRACE(kQuestions[i].name);
    ASSERT_TRUE(WaitForQuestion(i));
    session.SendBytes(typed[static_cast<std::size_t>(i)]);
  }
  ASSERT_TRUE(WaitForConfirmation());
  session.SendBytes("y\n");
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_EQ(DataFile("LOTTO.SET"), kNewYorkSettings);
}

using FormKeysThroughout = FormKeys;

TEST_F(FormKeysThroughout, EveryQuestionAndTheConfirmationTakeTheEditingKeys) {
  const TmuxSession& session = Start();
  // A script for each question.
  const std::vector<KeyStep> scripts[] = {
      {{"\x03nex", "nex"}, {"\x7f", "ne"}, {"w y\x1b[Aork\x1a", "new york"}},
      {{"4\x1bOP8", "48"}, {"\x08", "4"}, {"9", "49"}},
      {{"\x1b[15~5", "5"}, {"\x13", ""}, {"6", "6"}},
      {{"x\x1by\x03", "y"}},
      {{"9", "9"}, {"\x1b", ""}, {"3", "3"}},
  };
  static_assert(std::size(scripts) == kQuestions.size());
  for (int i = 0; i < kQuestionCount; ++i) {
    SCOPED_TRACE(kQuestions[i].name);
    ASSERT_TRUE(WaitForQuestion(i));
    TypeSteps(kQuestions[i].row, kAnswerColumn, kQuestions[i].prompt, scripts[i]);
    if (HasFatalFailure()) return;
    session.SendBytes("\r");
  }
  ASSERT_TRUE(WaitForConfirmation());
  TypeSteps(kConfirmRow, kConfirmAnswerColumn, kConfirmPrompt,
            {{"\x1a\x03n", "n"}, {"\x7f", ""}, {"y", "y"}});
  if (HasFatalFailure()) return;
  session.SendBytes("\r");
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_EQ(session.Stdout(), "");
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  EXPECT_EQ(DataFile("LOTTO.SET"), kNewYorkSettings);
  EXPECT_EQ(Recording().Bells(), 0);
}

}  // namespace
}  // namespace formdriver
