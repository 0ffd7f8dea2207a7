// The run in a real terminal whose window changes under it, that is stopped and continued, or
// that goes away.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "ProcessWatch.h"
#include "TerminalTest.h"

namespace {

using TerminalWindow = TerminalTest;

constexpr std::string_view kNotice = "Please make this window";

TEST_F(TerminalWindow, TooSmallAWindowShowsTheNoticeUntilTheFormFits) {
  TmuxOptions options;
  options.columns = 60;
  options.rows = 20;
  const TmuxSession& session = Start(options);
  ASSERT_TRUE(session.WaitForText(kNotice)) << session.Screen();
  EXPECT_EQ(session.Screen().find(kFirstPrompt), std::string::npos);
  // Typed at the notice, so dropped: the field starts empty when the form appears.
  session.SendBytes("XYZ");
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForText(kFirstPrompt)) << session.Screen();
  EXPECT_EQ(session.Screen().find(kNotice), std::string::npos) << session.Screen();
  EXPECT_EQ(session.Screen().find("XYZ"), std::string::npos) << session.Screen();
  EXPECT_EQ(session.Cursor(), (CursorPosition{46, 5}));
}

TEST_F(TerminalWindow, ShrinkingBelowTheFormShowsTheNoticeAndGrowingBringsTheFormBack) {
  const TmuxSession& session = Start();
  ASSERT_TRUE(session.WaitForText(kFirstPrompt)) << session.Screen();
  session.SendBytes("OH");
  ASSERT_TRUE(session.WaitForText(": OH"));
  session.Resize(79, 25);
  ASSERT_TRUE(session.WaitForText(kNotice)) << session.Screen();
  session.Resize(80, 23);
  ASSERT_TRUE(session.WaitForText(kFirstPrompt)) << session.Screen();
  EXPECT_NE(session.Screen().find(": OH"), std::string::npos) << session.Screen();
  EXPECT_EQ(session.Cursor(), (CursorPosition{48, 5}));
  session.SendBytes("IO\r");
  EXPECT_TRUE(session.WaitForText(kSecondPrompt)) << session.Screen();
}

TEST_F(TerminalWindow, StoppedTheTerminalIsRestoredAndContinuedTheFormIsRepainted) {
  // A foreground job: in the orphaned group the pane's shell leaves it in, the stop is discarded.
  TmuxOptions options;
  options.ownProcessGroup = true;
  const TmuxSession& session = Start(options);
  ASSERT_TRUE(session.WaitForText(kFirstPrompt)) << session.Screen();
  const std::string raw = session.SttyNow();
  session.Signal(SIGTSTP);
  ASSERT_TRUE(session.WaitUntil([&] { return IsStopped(session.ProgramPid()); }));
  ASSERT_TRUE(session.WaitUntil([&] { return session.SttyNow() == session.SttyBefore(); }))
      << session.SttyNow();

  // Something else writes on the terminal while the program is stopped.
  const std::string tty = session.Tmux({"display", "-p", "#{pane_tty}"});
  const int fd = ::open(tty.substr(0, tty.find('\n')).c_str(), O_WRONLY | O_NOCTTY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "\x1b[HSCRIBBLE", 11), 11);
  ::close(fd);
  ASSERT_TRUE(session.WaitForText("SCRIBBLE"));

  session.Signal(SIGCONT);
  ASSERT_TRUE(session.WaitUntil([&] { return session.SttyNow() == raw; })) << session.SttyNow();
  ASSERT_TRUE(session.WaitUntil([&] {
    return session.Screen().find("SCRIBBLE") == std::string::npos;
  })) << session.Screen();
  EXPECT_NE(session.Screen().find(kFirstPrompt), std::string::npos);
  session.SendBytes("OHIO\r");
  EXPECT_TRUE(session.WaitForText(kSecondPrompt)) << session.Screen();
}

TEST_F(TerminalWindow, ALostTerminalEndsTheRunAtOnceWithoutWritingAFile) {
  // SIGHUP ignored, as under nohup: the program learns of the loss from the terminal itself.
  TmuxOptions options;
  options.ignoreHangup = true;
  const TmuxSession& session = Start(options);
  ASSERT_TRUE(session.WaitForText(kFirstPrompt)) << session.Screen();
  session.SendBytes("OHIO\r");
  ASSERT_TRUE(session.WaitForText(kSecondPrompt)) << session.Screen();
  session.KillPane();
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 1);
  EXPECT_EQ(CountLines(session.Stderr()), 1) << session.Stderr();
  EXPECT_NE(session.Stderr().find("lost the terminal"), std::string::npos) << session.Stderr();
  EXPECT_EQ(session.Stdout(), "");
  EXPECT_TRUE(FilesIn(session.WorkDirectory()).empty());
}

}  // namespace
