// The notice a too-small window shows: it fits whatever the size, broken between words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/WindowSizeNotice.h"

namespace {

using Lines = std::vector<std::string>;

// Both limits are inclusive, and falling short in one direction is enough: 79 columns fail despite
// 25 rows, and 22 rows fail despite 80 columns.
TEST(TooSmallForForm, NeedsEightyColumnsAndTwentyThreeRows) {
  EXPECT_FALSE(TooSmallForForm(80, 23));
  EXPECT_FALSE(TooSmallForForm(200, 60));
  EXPECT_TRUE(TooSmallForForm(79, 25));
  EXPECT_TRUE(TooSmallForForm(80, 22));
  EXPECT_TRUE(TooSmallForForm(0, 0));
}

struct FitCase {
  int columns;
  int rows;
  Lines lines;
};

// The text has 55 characters, so 55 columns hold it whole, while at 54 the last word moves down.
// At 5 columns "Please" is cut to "Pleas" and its last letter is lost, not carried over. Lines
// beyond the rows are dropped.
TEST(FitToWindow, BreaksBetweenWordsAndCutsWhatDoesNotFit) {
  const std::string text = "Please make this window at least 80 columns by 23 rows.";
  const FitCase cases[] = {
      {79, 22, {text}},
      {55, 1, {text}},
      {54, 3, {"Please make this window at least 80 columns by 23", "rows."}},
      {20, 5, {"Please make this", "window at least 80", "columns by 23 rows."}},
      {20, 2, {"Please make this", "window at least 80"}},
      {5, 3, {"Pleas", "make", "this"}},
      {3, 1, {"Ple"}},
      {0, 5, {}},
      {40, 0, {}},
  };
  for (const FitCase& c : cases) {
    const Lines lines = FitToWindow(text, c.columns, c.rows);
    EXPECT_EQ(lines, c.lines) << c.columns << "x" << c.rows;
    // Checks the width apart from the expected lines, so a wrongly written row cannot hide an
    // overflow.
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(c.columns));
    }
  }
}

}  // namespace
