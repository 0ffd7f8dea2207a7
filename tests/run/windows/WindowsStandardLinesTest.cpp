// The plain dialogue's lines on real Windows handles: anonymous pipes for input that is not a
// console (a script's answers), the end of such input, a failing stream; and the console's line
// mode, which switches on only what the dialogue needs.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "run/RunPort.h"
#include "run/windows/ConsoleLineMode.h"
#include "run/windows/WindowsStandardLines.h"
#include "support/windows/AnonymousPipe.h"

namespace {

TEST(WindowsStandardLines, SplitsTheInputIntoLinesAndEndsEachOnTheOutput) {
  AnonymousPipe input;
  AnonymousPipe output;
  input.Send("OHIO\r\n49\n\n6");
  input.CloseWrite();
  {
    WindowsStandardLines lines(input.read, output.write);
    EXPECT_EQ(lines.ReadLine(), "OHIO");
    EXPECT_EQ(lines.ReadLine(), "49");
    EXPECT_EQ(lines.ReadLine(), "");
    EXPECT_EQ(lines.ReadLine(), "6") << "a last line without its end counts";
    EXPECT_EQ(lines.ReadLine(), std::nullopt) << "a pipe whose writer is gone has ended";
    EXPECT_EQ(lines.ReadLine(), std::nullopt);
    lines.Write("ZAV LOTTO SETUP\n");
  }
  output.CloseWrite();
  // Nothing echoed the answers' line ends, so each one read is ended on the output; a LF stays
  // a LF.
  EXPECT_EQ(output.ReadToEnd(), "\n\n\n\nZAV LOTTO SETUP\n");
}

TEST(WindowsStandardLines, AnswerFilesAreReadInTheEncodingTheirMarkNames) {
  // québec, 49: as PowerShell 5.1, Notepad and a UTF-8 editor write it, in reads cut anywhere.
  const std::string utf16 = std::string(
      "\xFF\xFEq\0u\0\xE9\0b\0e\0c\0\r\0\n\0"
      "4\0"
      "9\0",
      22);
  const struct {
    const char* encoding;
    std::vector<std::string> writes;
  } cases[] = {
      {"UTF-16 LE, the mark alone first", {"\xFF", "\xFE", utf16.substr(2)}},
      {"UTF-16 LE in one", {utf16}},
      {"UTF-8 with its mark, split in the mark",
       {"\xEF\xBB",
        "\xBFqu\xC3\xA9"
        "bec\r\n49"}},
      {"UTF-8",
       {"qu\xC3\xA9"
        "bec\r\n",
        "49"}},
  };
  for (const auto& [encoding, writes] : cases) {
    SCOPED_TRACE(encoding);
    AnonymousPipe input;
    AnonymousPipe output;
    for (const std::string& bytes : writes) input.Send(bytes);
    input.CloseWrite();
    WindowsStandardLines lines(input.read, output.write);
    EXPECT_EQ(lines.ReadLine(),
              "qu\xC3\xA9"
              "bec");
    EXPECT_EQ(lines.ReadLine(), "49");
    EXPECT_EQ(lines.ReadLine(), std::nullopt);
  }
}

TEST(WindowsStandardLines, AMarkAloneIsNoAnswer) {
  for (const std::string bytes : {"\xEF\xBB\xBF", "\xFF\xFE"}) {
    AnonymousPipe input;
    AnonymousPipe output;
    input.Send(bytes);
    input.CloseWrite();
    WindowsStandardLines lines(input.read, output.write);
    EXPECT_EQ(lines.ReadLine(), std::nullopt);
  }
}

TEST(WindowsStandardLines, AFailedStreamIsAStreamFailure) {
  AnonymousPipe input;
  AnonymousPipe output;
  output.CloseRead();
  WindowsStandardLines lines(input.read, output.write);
  EXPECT_THROW(lines.Write("ZAV LOTTO SETUP\n"), StreamFailure);
  // Reading the write end of a pipe fails.
  WindowsStandardLines unreadable(input.write, output.write);
  EXPECT_THROW((void)unreadable.ReadLine(), StreamFailure);
}

TEST(LineInputMode, SwitchesOnLineInputAndCtrlCAndLeavesEchoAlone) {
  const struct {
    DWORD original;
    DWORD line;
    const char* why;
  } cases[] = {
      {0x1F7, 0x1F7, "a console in its usual mode is not touched"},
      {0x1F0, 0x1F3, "left raw by another program (the form's modes without line input)"},
      {ENABLE_LINE_INPUT, ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT,
       "Ctrl-C switched off: it must end the dialogue"},
      {ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT, ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT,
       "echo off stays off, as the user has it"},
  };
  for (const auto& [original, line, why] : cases) {
    SCOPED_TRACE(why);
    EXPECT_EQ(LineInputMode(original), line);
  }
}

TEST(ConsoleLineModeScope, LeavesWhatIsNoConsoleAlone) {
  AnonymousPipe input;
  const ConsoleLineModeScope scope(input.read);
  EXPECT_FALSE(scope.Console());
  RestoreConsoleInputMode();
  RestoreConsoleInputMode();
}

}  // namespace
