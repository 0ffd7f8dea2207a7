// ReadLine through the console procedures on a scripted console: lines typed as a terminal would
// send them, and the line entered last, which Ctrl-D and Ctrl-F bring back in the next ReadLine
// and which binding a console forgets.
#include <gtest/gtest.h>

#include "TestPrinting.h"
#include "console/Console.h"
#include "support/ScriptedConsole.h"

namespace {

class ConsoleReadLineTest : public ::testing::Test {
 protected:
  ConsoleReadLineTest() { BindConsole(&console_); }
  ~ConsoleReadLineTest() override { BindConsole(nullptr); }

  ScriptedConsole console_;
};

TEST_F(ConsoleReadLineTest, RecallsTheLineEnteredLast) {
  console_.AddBytes("OHIO\r");
  console_.AddBytes("\x04\x04X\r");  // two characters of OHIO, then X
  console_.AddBytes("A\x06\r");      // A, then the rest of OHX from the second character on
  EXPECT_EQ(ReadLine(), ShortText("OHIO"));
  EXPECT_EQ(ReadLine(), ShortText("OHX"));
  EXPECT_EQ(ReadLine(), ShortText("AHX"));
  EXPECT_EQ(console_.KeysLeft(), 0U);
}

TEST_F(ConsoleReadLineTest, EchoesWhereTheCursorStandsAndEndsTheRow) {
  MoveCursor(20, 7);
  console_.AddBytes(
      "ab\x7f"
      "c\r");
  EXPECT_EQ(ReadLine(), ShortText("ac"));
  EXPECT_EQ(console_.Screen().RowText(7).substr(19, 3), "ac ");
  EXPECT_EQ(console_.Screen().CursorColumn(), 1);
  EXPECT_EQ(console_.Screen().CursorRow(), 8);
}

TEST_F(ConsoleReadLineTest, TerminalKeysWithoutACodeDoNothing) {
  console_.AddBytes(
      "N\x1b[D\x1b[3~\x1bOP"
      "Y\r");
  EXPECT_EQ(ReadLine(), ShortText("NY"));
}

TEST_F(ConsoleReadLineTest, BindingAConsoleForgetsTheLastLine) {
  console_.AddBytes("OHIO\r");
  EXPECT_EQ(ReadLine(), ShortText("OHIO"));
  ScriptedConsole other(ScriptedConsole::KeysFor("\x06\r"));
  BindConsole(&other);
  EXPECT_EQ(ReadLine(), ShortText(""));
}

TEST_F(ConsoleReadLineTest, AScriptThatRunsOutEndsTheRead) {
  console_.AddBytes("abc");
  EXPECT_THROW((void)ReadLine(), ScriptExhausted);
}

}  // namespace
