// Whole runs of the setup form in a real terminal, checked as the user sees them: where each
// line stands and in which colour, where the cursor waits, the cleaned-up answers, the blank
// screen in the terminal's own colours at the end, the streams, the terminal's settings and the
// data files byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FormDriver.h"

namespace formdriver {
namespace {

// Rows that hold something while the confirmation is asked.
bool IsFormRow(int row) {
  if (row == 2 || row == kConfirmRow) return true;
  return std::ranges::any_of(kQuestions,
                             [row](const Question& question) { return question.row == row; });
}

class FormRun : public FormTest {
 protected:
  // The screen once question `index` has been accepted with kNewYork's answer: what the form
  // shows for it in yellow from the answer column, nothing behind it on the row.
  static void ExpectShownAnswer(const ColouredScreen& screen, int index) {
    const Question& question = kQuestions.at(static_cast<std::size_t>(index));
    const int row = question.row;
    const std::string display(question.newYork.shown);
    const int length = static_cast<int>(display.size());
    EXPECT_EQ(screen.Text(kAnswerColumn, row, length), display) << screen.Describe();
    EXPECT_TRUE(screen.InColours(kAnswerColumn, row, length, kFgYellow, kBgBlack))
        << screen.Describe();
    const int rest = 80 - kAnswerColumn + 1 - length;
    EXPECT_EQ(screen.Text(kAnswerColumn + length, row, rest), std::string(rest, ' '))
        << screen.Describe();
  }
};

TEST_F(FormRun, ACompleteRunAsTheUserSeesItAndTheFilesItLeaves) {
  const TmuxSession& session = Start();

  for (int i = 0; i < kQuestionCount; ++i) {
    SCOPED_TRACE(kQuestions[i].name);
    ASSERT_TRUE(WaitForQuestion(i));
    const ColouredScreen screen = Screen();
    EXPECT_EQ(screen.Text(30, 2, 17), " ZAV LOTTO SETUP ") << screen.Describe();
    EXPECT_TRUE(screen.InColours(30, 2, 17, kFgBlack, kBgLightGrey)) << screen.Describe();
    const int row = kQuestions[i].row;
    EXPECT_EQ(screen.Text(kPromptColumn, row, 37), kQuestions[i].prompt) << screen.Describe();
    EXPECT_TRUE(screen.InColours(kPromptColumn, row, 37, kFgLightGrey, kBgBlack))
        << screen.Describe();
    // The questions still to come are not shown yet.
    for (int later = i + 1; later < kQuestionCount; ++later) {
      EXPECT_EQ(session.Row(kQuestions[later].row - 1), "") << screen.Describe();
    }
    for (int earlier = 0; earlier < i; ++earlier) ExpectShownAnswer(screen, earlier);
    session.SendBytes(kNewYork[i] + "\r");
  }

  ASSERT_TRUE(WaitForConfirmation());
  const ColouredScreen form = Screen();
  EXPECT_EQ(form.Text(kConfirmColumn, kConfirmRow, 23), kConfirmPrompt) << form.Describe();
  EXPECT_TRUE(form.InColours(kConfirmColumn, kConfirmRow, 23, kFgLightCyan, kBgBlack))
      << form.Describe();
  for (int i = 0; i < kQuestionCount; ++i) ExpectShownAnswer(form, i);
  for (int row = 1; row <= 25; ++row) {
    if (!IsFormRow(row)) {
      EXPECT_EQ(session.Row(row - 1), "") << "row " << row << "\n" << Where();
    }
  }
  EXPECT_EQ(Recording().Bells(), 0);

  session.SendBytes("Y\r");
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_EQ(session.Stdout(), "");
  EXPECT_EQ(session.Stderr(), "");
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());

  // Blank in the terminal's own colours, as before the program ran.
  const ColouredScreen end = Screen();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(end.Text(1, row, 80), std::string(80, ' ')) << "row " << row << "\n"
                                                          << end.Describe();
    EXPECT_TRUE(end.InColours(1, row, 80, kFgDefault, kBgDefault)) << "row " << row << "\n"
                                                                   << end.Describe();
  }
  EXPECT_TRUE(CursorAt(1, 1)) << Where();
  EXPECT_EQ(Recording().Bells(), 0);

  EXPECT_TRUE(HoldsTheNewYorkSet());
}

// What a user on a slow disk looks at while the files are written: the terminal's output up to
// "CREATING FILES..", played into a fresh terminal of the same size.
TEST_F(FormRun, CreatingFilesIsShownBeforeTheScreenIsCleared) {
  const TmuxSession& session = Start();
  ASSERT_TRUE(Answer(kNewYork));
  ASSERT_TRUE(Confirm("y"));
  ASSERT_TRUE(WaitForExit());
  ASSERT_EQ(session.ExitStatus(), 0);

  const std::string bytes = Recording().Bytes();
  const std::size_t creating = bytes.find(kCreatingFiles);
  ASSERT_NE(creating, std::string::npos)
      << "\"CREATING FILES..\" never reached the terminal before the closing clear";
  const std::filesystem::path replay =
      std::filesystem::path(session.WorkDirectory()).parent_path() / "replay.raw";
  const std::string shown = bytes.substr(0, creating + kCreatingFiles.size());
  std::ofstream(replay, std::ios::binary) << shown;

  TmuxOptions options;
  options.command = {"sh", "-c", "cat \"$0\" > /dev/tty && exec sleep 100000", replay.string()};
  const TmuxSession player(options);
  ASSERT_TRUE(player.WaitForText(kCreatingFiles)) << player.Screen();
  const ColouredScreen screen(player.Tmux({"capture-pane", "-p", "-e", "-N"}), 80, 25,
                              ErasedColoursIn(shown));
  EXPECT_EQ(screen.Text(35, 23, 16), kCreatingFiles) << screen.Describe();
  EXPECT_TRUE(screen.InColours(35, 23, 16, kFgWhite, kBgBlack)) << screen.Describe();
  // The form is still whole behind it, the confirmation answered.
  EXPECT_EQ(screen.Text(kAnswerColumn, 6, 8), "NEW YORK") << screen.Describe();
  EXPECT_EQ(screen.Text(kConfirmColumn, kConfirmRow, 26), std::string(kConfirmPrompt) + "Yes")
      << screen.Describe();
  EXPECT_TRUE(screen.InColours(kConfirmAnswerColumn, kConfirmRow, 3, kFgLightGrey, kBgBlack))
      << screen.Describe();
}

TEST_F(FormRun, WithInputFromNullAndOutputToAFileTheFormStillWorks) {
  TmuxOptions options;
  options.inputFromNull = true;
  const TmuxSession& session = Start(options);
  ASSERT_TRUE(WaitForQuestion(0));
  EXPECT_EQ(Screen().Text(30, 2, 17), " ZAV LOTTO SETUP ");
  ASSERT_TRUE(Answer({"ohio  ", "33", "5", "no", "2"}));
  ASSERT_TRUE(Confirm("YES"));
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_EQ(session.Stdout(), "");
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  EXPECT_EQ(DataFile("LOTTO.SET"), "OHIO\r\n33\r\n5\r\nN\r\n2\r\n");
  // Five picks: no wheel list.
  EXPECT_EQ(DataFileNames(), (std::vector<std::string>{"DEFAULT.LOT", "LOTTO.DEF", "LOTTO.LST",
                                                       "LOTTO.SET", "TICKET1.LOT", "TICKET2.LOT"}));
  for (const char* ticket : {"DEFAULT.LOT", "TICKET1.LOT", "TICKET2.LOT"}) {
    SCOPED_TRACE(ticket);
    EXPECT_TRUE(IsTicketFile(DataFile(ticket), 5, 33)) << DataFile(ticket);
  }
}

}  // namespace
}  // namespace formdriver
