// The form on each kind of terminal the database knows, in tmux with TERM set for the program:
// one that erases in the background colour last set (xterm-256color), two that do not (tmux's
// own type, screen), a type without an entry, and two without colours (xterm-mono, and NO_COLOR
// on xterm). At the confirmation the form looks as it must: on a black background everywhere with
// the header black on light grey, or without any colour and the header in reverse video. The
// bytes sent show the path taken: an erase in black only where the terminal fills erased cells
// with it, otherwise erases only in the terminal's own colours. After the run the window is blank
// in the terminal's own colours and the line settings are as before.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "FormDriver.h"

namespace formdriver {
namespace {

struct KindRow {
  const char* name;
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  bool colour;
  bool erasesInBlack;  // the program may leave black cells to an erase
};

// Shown in test listings as its name.
void PrintTo(const KindRow& row, std::ostream* out) {
  *out << row.name;
}

// True when the capture holds nothing but blanks and line ends: no character, no colour.
bool IsBlankText(const std::string& captured) {
  return captured.find_first_not_of(" \r\n") == std::string::npos;
}

// Any SGR that sets a colour, in tmux's capture; 39 and 49 are the terminal's own.
const std::regex kColourSgr("\x1b\\[([0-9;]*;)?(3[0-8]|4[0-8]|9[0-7]|10[0-7])(;[0-9;]*)?m");

class TerminalKinds : public FormTest, public ::testing::WithParamInterface<KindRow> {
 protected:
  // Every cell on black but the header's, which is on light grey.
  static void ExpectTheFormsBackground(const ColouredScreen& screen) {
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const bool header = row == 2 && column >= 30 && column < 47;
        ASSERT_EQ(screen.At(column, row).background, header ? kBgLightGrey : kBgBlack)
            << "cell " << column << "," << row << "\n"
            << screen.Describe();
      }
    }
  }
};

TEST_P(TerminalKinds, ShowsTheFormAsItMustAndLeavesTheTerminalsOwnColours) {
  const KindRow& row = GetParam();
  TmuxOptions options;
  options.environment = row.environment;
  const TmuxSession& session = Start(options);
  ASSERT_TRUE(Answer(kNewYork));
  ASSERT_TRUE(WaitForConfirmation());

  // With the blanks at the ends of rows, which the header has.
  const std::string captured = session.Tmux({"capture-pane", "-p", "-e", "-N"});
  if (row.colour) {
    ExpectTheFormsBackground(Screen());
    EXPECT_TRUE(Screen().InColours(30, 2, 17, kFgBlack, kBgLightGrey));
    EXPECT_TRUE(Screen().InColours(kAnswerColumn, 6, 8, kFgYellow, kBgBlack));
  } else {
    EXPECT_FALSE(std::regex_search(captured, kColourSgr)) << ::testing::PrintToString(captured);
    EXPECT_NE(captured.find("\x1b[7m ZAV LOTTO SETUP "), std::string::npos)
        << ::testing::PrintToString(captured);
  }
  // Where the terminal does not erase in black, every erase was in its own colours.
  const Cell erased = Recording().ErasedColours();
  if (row.erasesInBlack) {
    EXPECT_EQ(erased.background, kBgBlack);
  } else {
    EXPECT_EQ(erased.background, kBgDefault);
    EXPECT_EQ(Recording().Bytes().find("40m\x1b[2J"), std::string::npos);
  }

  session.SendBytes("Y\r");
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  const std::string end = session.ScreenWithColours();
  EXPECT_TRUE(IsBlankText(end)) << ::testing::PrintToString(end);
  EXPECT_TRUE(CursorAt(1, 1)) << Where();
  EXPECT_EQ(DataFile("LOTTO.SET"), kNewYorkSettings);
}

INSTANTIATE_TEST_SUITE_P(
    Types, TerminalKinds,
    ::testing::Values(
        KindRow{"XtermErasesInBlack", {{"TERM", "xterm-256color"}}, true, true},
        KindRow{"TmuxPaintsEveryCell", {{"TERM", "tmux-256color"}}, true, false},
        KindRow{"ScreenPaintsEveryCell", {{"TERM", "screen"}}, true, false},
        KindRow{"UnknownTypePaintsEveryCell", {{"TERM", "lotto-unknown-terminal"}}, true, false},
        KindRow{"XtermMonoShowsNoColour", {{"TERM", "xterm-mono"}}, false, false},
        KindRow{
            "NoColorShowsNoColour", {{"TERM", "xterm-256color"}, {"NO_COLOR", "1"}}, false, false}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace formdriver
