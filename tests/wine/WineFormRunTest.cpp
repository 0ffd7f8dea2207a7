// The Windows build's form under wine in a real terminal: a whole run and its seven files byte
// for byte, a refused answer rung at and asked again, the editing keys, a declined confirmation
// starting over, a read-only settings file stopping the run with status 5 and the report on
// standard output, nothing changed; the form at the window's top left wherever the shell left
// the cursor, and the notice in a window too small for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WineForm.h"

namespace wineform {
namespace {

using namespace formdriver;
namespace fs = std::filesystem;

using WineForm = WineFormTest;

// A blue background as tmux reports it.
constexpr int kBgBlue = 44;

// The default WineStart sends the program's output through cmd into the session's files, so
// Stdout() and Stderr() can be checked as empty while the form itself is drawn on the pane. Each
// Screen() is a snapshot of one moment, so a wait for the state it should show has to come before
// it.
TEST_F(WineForm, ACompleteRunLeavesTheSevenFilesAndABlankScreen) {
  const TmuxSession& session = StartUnderWine();
  ASSERT_TRUE(WaitForQuestion(0));
  const ColouredScreen form = Screen();
  EXPECT_EQ(form.Text(30, 2, 17), " ZAV LOTTO SETUP ") << form.Describe();
  // ShownInColours rather than an exact comparison: it also accepts 39 for kFgLightGrey and 49 for
  // kBgBlack, and skips the foreground of blanks.
  EXPECT_TRUE(ShownInColours(form, 30, 2, 17, kFgBlack, kBgLightGrey)) << form.Describe();
  EXPECT_TRUE(ShownInColours(form, kPromptColumn, 6, 37, kFgLightGrey, kBgBlack))
      << form.Describe();
  ASSERT_TRUE(Answer(kNewYork));
  ASSERT_TRUE(WaitForConfirmation());
  const ColouredScreen answered = Screen();
  EXPECT_EQ(answered.Text(kAnswerColumn, 6, 8), "NEW YORK") << answered.Describe();
  EXPECT_TRUE(ShownInColours(answered, kAnswerColumn, 6, 8, kFgYellow, kBgBlack))
      << answered.Describe();
  EXPECT_TRUE(ShownInColours(answered, kConfirmColumn, kConfirmRow, 23, kFgLightCyan, kBgBlack))
      << answered.Describe();
  // The confirmation is answered by hand here, because the screen has to be captured between its
  // appearance and the answer.
  session.SendBytes("Y\r");
  ASSERT_TRUE(WaitForExit());

  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_EQ(session.Stdout(), "");
  EXPECT_EQ(session.Stderr(), "");
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  const ColouredScreen end = Screen();
  // Rows and columns of a ColouredScreen count from 1. Cells that tmux does not report are filled
  // in by Screen() as blanks in 39 on 49, so an erased row still compares as 80 spaces.
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(end.Text(1, row, 80), std::string(80, ' ')) << "row " << row << "\n"
                                                          << end.Describe();
    EXPECT_TRUE(ShownInColours(end, 1, row, 80, kFgLightGrey, kBgBlack)) << "row " << row << "\n"
                                                                         << end.Describe();
  }
  EXPECT_TRUE(CursorAt(1, 1)) << Where();

  EXPECT_TRUE(HoldsTheNewYorkSet());
}

// The bells are counted from wine's debug file, so the zero before the refused answer is the
// baseline that ties the one bell afterwards to "56".
TEST_F(WineForm, ARefusedAnswerIsAskedAgain) {
  const TmuxSession& session = StartUnderWine();
  ASSERT_TRUE(Answer(kNewYork, 0, 1));
  ASSERT_TRUE(WaitForQuestion(1));
  EXPECT_EQ(Bells(), 0) << "an accepted answer rings nothing";
  session.SendBytes("56");
  ASSERT_TRUE(WaitForEcho(kAnswerColumn, kQuestions[1].row, "56"));
  session.SendBytes("\r");
  // WaitForBells is satisfied by this many bells or more; the exact count below is what catches a
  // second ring.
  ASSERT_TRUE(WaitForBells(1));
  ASSERT_TRUE(WaitForQuestion(1));
  EXPECT_EQ(Bells(), 1);
  // Row() counts from 0 while the question table counts rows from 1, hence the subtraction. An
  // empty row here shows that the refused answer did not bring up the next question.
  EXPECT_EQ(session.Row(kQuestions[2].row - 1), "") << Where();
  ASSERT_TRUE(Answer(kNewYork, 1));
  ASSERT_TRUE(Confirm("Y"));
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_EQ(DataFile("LOTTO.SET"), kNewYorkSettings);
}

// The steps build on one another: each starts from the line the step before it left, as in OHXX,
// then OHX, then OH. A step inserted or moved therefore changes what the later ones must expect.
TEST_F(WineForm, EditingKeysChangeTheAnswerAndOtherKeysAreIgnored) {
  const TmuxSession& session = StartUnderWine();
  ASSERT_TRUE(WaitForQuestion(0));
  const int row = kQuestions[0].row;
  // The echo is the whole content of the field after the step, not just what the step adds.
  const struct {
    std::string bytes;
    std::string echo;
    const char* why;
  } steps[] = {
      {"OHXX", "OHXX", "typed"},
      {"\x7f", "OHX", "Backspace as DEL"},
      {"\x08", "OH", "Backspace as BS (Ctrl-H)"},
      {"\x1b[A", "OH", "an arrow is ignored"},
      {"\x1bOP", "OH", "a function key is ignored"},
      {"\x1b", "", "Esc alone takes the whole line"},
      {"ohio", "ohio", "typed again"},
      {"\x13", "ohi", "Ctrl-S is Backspace"},
      {"o", "ohio", "typed"},
      {"\x01", "", "Ctrl-A takes the whole line"},
      {"\x1b[15~", "", "another function key"},
      {"ohio", "ohio", "typed once more"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.why);
    session.SendBytes(step.bytes);
    // Waiting between steps also keeps the keys apart: the lone Esc has emptied the line before
    // the next bytes are sent, so it cannot be taken together with them as one key sequence.
    ASSERT_TRUE(WaitForEcho(kAnswerColumn, row, step.echo));
  }
  // The first answer is already on the line and needs only Enter; Answer() then goes on from
  // question 1.
  session.SendBytes("\r");
  ASSERT_TRUE(Answer(kNewYork, 1));
  ASSERT_TRUE(Confirm("Y"));
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_EQ(DataFile("LOTTO.SET"),
            questiontable::SettingsFileOf(questiontable::kNewYorkSet, 0, "OHIO"));
  EXPECT_EQ(Bells(), 0) << "editing keys and ignored keys ring nothing";
}

TEST_F(WineForm, ADeclinedConfirmationStartsOver) {
  const TmuxSession& session = StartUnderWine();
  ASSERT_TRUE(Answer(kNewYork));
  ASSERT_TRUE(Confirm("N"));
  ASSERT_TRUE(WaitForQuestion(0));
  // Starts at 1 because question 0 is the one being asked again.
  for (int later = 1; later < kQuestionCount; ++later) {
    EXPECT_EQ(session.Row(kQuestions[later].row - 1), "") << Where();
  }
  EXPECT_EQ(session.Row(kConfirmRow - 1), "") << Where();
  EXPECT_TRUE(DataFileNames().empty());
  // These answers differ from the declined ones, so anything kept from the first round would show
  // in the file. The lower-case "ohio" and "n" are stored as "OHIO" and "N".
  ASSERT_TRUE(Answer({"ohio", "33", "5", "n", "2"}));
  ASSERT_TRUE(Confirm("Y"));
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_EQ(DataFile("LOTTO.SET"), "OHIO\r\n33\r\n5\r\nN\r\n2\r\n");
}

TEST_F(WineForm, AReadOnlySettingsFileStopsTheRunWithStatusFiveAndChangesNothing) {
  const TmuxSession& session = StartUnderWine();
  constexpr std::string_view kOldSettings = "OLD STATE NAME\r\n40\r\n5\r\nN\r\n2\r\n";
  // Wine shows a file without write permission as one with the read-only attribute.
  const fs::path settings = fs::path(session.WorkDirectory()) / "LOTTO.SET";
  // The temporary stream is closed at the end of this statement, so the old contents are written
  // before the permissions change. Both steps must come before the confirmation, after which the
  // program tries to write.
  std::ofstream(settings, std::ios::binary) << kOldSettings;
  fs::permissions(settings, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_TRUE(Answer(kNewYork));
  ASSERT_TRUE(Confirm("Y"));
  ASSERT_TRUE(WaitForExit());

  EXPECT_EQ(session.ExitStatus(), 5) << session.Stderr();
  EXPECT_TRUE(IsRuntimeErrorReport(session.Stdout(), 5));
  EXPECT_NE(session.Stderr().find("LOTTO.SET"), std::string::npos) << session.Stderr();
  // The message is still on the pane because a run that fails leaves its screen standing, unlike
  // the normal end, which blanks it.
  EXPECT_EQ(Screen().Text(35, 23, 16), kCreatingFiles) << Where();
  // The old file alone: none of the other data files may be left behind by the stopped run.
  EXPECT_EQ(DataFileNames(), std::vector<std::string>{"LOTTO.SET"});
  EXPECT_EQ(DataFile("LOTTO.SET"), kOldSettings);
}

TEST_F(WineForm, TheNormalEndClearsTheWindowInTheColoursTheConsoleHad) {
  // White on blue, as some consoles start; the form keeps its own colours all the same.
  WineStart whiteOnBlue;
  // The first digit, 1, is the blue background and the second, F, the white text. UnderWine
  // applies it only when the streams go to files, which is the default kept here.
  whiteOnBlue.consoleColours = "1F";
  const TmuxSession& session = StartUnderWine({}, whiteOnBlue);
  ASSERT_TRUE(WaitForQuestion(0));
  const ColouredScreen form = Screen();
  EXPECT_TRUE(ShownInColours(form, 30, 2, 17, kFgBlack, kBgLightGrey)) << form.Describe();
  EXPECT_TRUE(ShownInColours(form, kPromptColumn, 6, 37, kFgLightGrey, kBgBlack))
      << form.Describe();
  ASSERT_TRUE(Answer(kNewYork));
  ASSERT_TRUE(Confirm("Y"));
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  const ColouredScreen end = Screen();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(end.Text(1, row, 80), std::string(80, ' ')) << "row " << row << "\n"
                                                          << end.Describe();
    // An exact comparison, since the allowances of ShownAs concern only light grey and black. A
    // cell filled in by Screen() has background 49 and would not pass as blue.
    EXPECT_TRUE(end.InColours(1, row, 80, kFgWhite, kBgBlue)) << "row " << row << "\n"
                                                              << end.Describe();
  }
  EXPECT_TRUE(CursorAt(1, 1)) << Where();
}

TEST_F(WineForm, TheFormLandsAtTheTopLeftOfTheWindowWhereverTheCursorStood) {
  // Wine's console takes the terminal's cursor for its own top left; the first paint of the
  // whole window puts the form where it belongs all the same.
  WineStart belowTheShellsLines;
  // Becomes six echo commands ahead of the program, so the cursor stands six rows lower when it
  // starts.
  belowTheShellsLines.linesBefore = 6;
  const TmuxSession& session = StartUnderWine({}, belowTheShellsLines);
  ASSERT_TRUE(WaitForQuestion(0));
  const ColouredScreen form = Screen();
  EXPECT_EQ(form.Text(30, 2, 17), " ZAV LOTTO SETUP ") << form.Describe();
  EXPECT_EQ(session.Row(0), "") << "the shell's lines are painted over" << Where();
  EXPECT_EQ(session.Row(kQuestions[0].row - 1), BareRow(kPromptColumn, kQuestions[0].prompt));
}

// A plain TEST, because the fixture's Screen() is fixed at 80 by 25 and these panes are smaller.
// The checks that the fixture's SetUp makes are therefore repeated here.
TEST(WineSmallWindow, ShowsTheNoticeInsteadOfTheFormAndDropsTheKeys) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!WineAvailable()) GTEST_SKIP() << "wine is not installed";
  if (!fs::exists(LOTTO_WINDOWS_SETUP_PATH)) {
    GTEST_SKIP() << LOTTO_WINDOWS_SETUP_PATH << " is not built";
  }
  // Cursor positions count from 0. The notice has 55 characters, so in 60 columns it fills cells 0
  // to 54 and leaves the cursor at 55. In 5 columns "rows." fills cells 0 to 4, and the cursor
  // stays on 4, the last cell there is.
  const struct {
    int columns;
    std::string consoleColours;
    std::string lastLine;
    CursorPosition cursor;
    const char* why;
  } cases[] = {
      {60, "", "Please make this window at least 80 columns by 23 rows.", {55, 0}, "one line"},
      {5,
       "",
       "rows.",
       {4, 9},
       "broken into words, the last filling its row: the cursor on its end"},
      {60,
       "1F",
       "Please make this window at least 80 columns by 23 rows.",
       {55, 0},
       "in the colours the console had: white on blue"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.why);
    TmuxOptions options;
    options.columns = row.columns;
    options.rows = 20;
    WineStart start;
    start.consoleColours = row.consoleColours;
    // StartUnderWine does this for the fixture's tests; a session built directly has to ask for it
    // first.
    ReadyWine();
    const TmuxSession session(UnderWine(options, start));
    ASSERT_TRUE(session.WaitUntil([&] { return session.Row(row.cursor.row) == row.lastLine; }))
        << session.Screen();
    EXPECT_TRUE(session.WaitUntil([&] { return session.Cursor() == row.cursor; }))
        << session.Screen();
    if (!row.consoleColours.empty()) {
      const ColouredScreen notice(session.Tmux({"capture-pane", "-p", "-e", "-N"}), row.columns,
                                  options.rows, Cell{' ', 39, 49});
      for (int line = 1; line <= options.rows; ++line) {
        EXPECT_TRUE(notice.InColours(1, line, row.columns, kFgWhite, kBgBlue))
            << "row " << line << "\n"
            << notice.Describe();
      }
    }
    // Typed at a window that does not show the form: nothing is taken, nothing rings.
    session.SendBytes("OHIO\r");
    // This wait is meant to run out: it gives the typed keys half a second to have an effect, so
    // that the checks after it do not pass merely because they came too early.
    ASSERT_FALSE(session.WaitForText("ENTER", std::chrono::milliseconds(500)));
    EXPECT_EQ(session.Screen().find("OHIO"), std::string::npos) << session.Screen();
    EXPECT_EQ(Bells(session), 0);
    EXPECT_EQ(session.ExitStatus(), std::nullopt) << "it waits for a larger window";
    // The files for the program's streams and wine's debug messages lie one directory up, so they
    // do not count here.
    EXPECT_TRUE(fs::is_empty(session.WorkDirectory()));
  }
}

}  // namespace
}  // namespace wineform
