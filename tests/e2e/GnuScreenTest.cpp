// The form inside GNU screen, which does not erase in the background colour (its default
// "defbce off") and tells the program TERM=screen: screen runs in a tmux pane, and the pane shows
// what screen draws of the program's window. The form must be on black in every cell, and after
// the run the window blank in the terminal's own colours. Skipped where screen is not installed.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "FormDriver.h"
#include "ProcessRun.h"
#include "ProcessWatch.h"
#include "support/ScratchDirectory.h"

namespace formdriver {
namespace {

bool ScreenInstalled() {
  try {
    return RunProcess({"sh", "-c", "command -v screen"}).exitStatus == 0;
  } catch (const std::exception&) {
    return false;
  }
}

class GnuScreen : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    if (IsSkipped()) return;
    if (!ScreenInstalled()) GTEST_SKIP() << "GNU screen is not installed";
    // No greeting, and no session left running when the pane closes.
    std::ofstream(screenFiles_.Path() / "screenrc") << "startup_message off\nautodetach off\n";
  }
  void TearDown() override {
    if (started_) {
      ProcessOptions options;
      options.environment = {{"SCREENDIR", screenFiles_.String()}};
      (void)RunProcess({"screen", "-S", kSessionName, "-X", "quit"}, options);
      EndTheSession();
    }
    FormTest::TearDown();
  }

  // The session's own process, named by its socket ("PID.lotto-test" in the test's SCREENDIR),
  // ended and waited for: as an ordinary user the quit above can leave it running, with its
  // window's sleep, long after the test.
  void EndTheSession() const {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(screenFiles_.Path(), ignored)) {
      const std::string name = entry.path().filename().string();
      const std::size_t dot = name.find('.');
      if (dot == std::string::npos || name.substr(dot + 1) != kSessionName ||
          name.find_first_not_of("0123456789") != dot) {
        continue;
      }
      const auto pid = static_cast<pid_t>(std::stol(name.substr(0, dot)));
      ::kill(pid, SIGTERM);
      (void)TmuxSession::WaitUntil([&] { return HasEnded(pid); });
    }
  }

  TmuxSession& StartInScreen() {
    TmuxOptions options;
    options.environment = {{"SCREENDIR", screenFiles_.String()}};
    // The program's status goes beside the work directory; the window then stays open.
    options.command = {"screen",
                       "-c",
                       (screenFiles_.Path() / "screenrc").string(),
                       "-S",
                       kSessionName,
                       "sh",
                       "-c",
                       "\"$0\"; echo $? > ../inner-status; exec sleep 100000",
                       LOTTO_SETUP_PATH};
    started_ = true;
    return Start(options);
  }

  [[nodiscard]] std::string InnerStatus() const {
    std::ifstream file(std::filesystem::path(Session().WorkDirectory()).parent_path() /
                       "inner-status");
    std::string status;
    std::getline(file, status);
    return status;
  }

  static constexpr const char* kSessionName = "lotto-test";
  // Screen's sockets, in a directory only its owner may enter, as screen demands.
  ScratchDirectory screenFiles_{"lotto-screen", "/tmp"};
  bool started_ = false;
};

TEST_F(GnuScreen, TheFormIsOnBlackInEveryCellAndTheCloseLeavesTheTerminalsOwnColours) {
  const TmuxSession& session = StartInScreen();
  ASSERT_TRUE(Answer(kNewYork));
  ASSERT_TRUE(WaitForConfirmation());
  const ColouredScreen form = Screen();
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool header = row == 2 && column >= 30 && column < 47;
      ASSERT_EQ(form.At(column, row).background, header ? kBgLightGrey : kBgBlack)
          << "cell " << column << "," << row << "\n"
          << form.Describe();
    }
  }
  EXPECT_EQ(form.Text(30, 2, 17), " ZAV LOTTO SETUP ") << form.Describe();
  EXPECT_TRUE(form.InColours(30, 2, 17, kFgBlack, kBgLightGrey)) << form.Describe();

  session.SendBytes("Y\r");
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return !InnerStatus().empty(); }));
  EXPECT_EQ(InnerStatus(), "0");
  const std::string end = session.Tmux({"capture-pane", "-p", "-e", "-N"});
  EXPECT_EQ(end.find_first_not_of(" \n"), std::string::npos) << ::testing::PrintToString(end);
  EXPECT_TRUE(CursorAt(1, 1)) << Where();
  EXPECT_EQ(DataFile("LOTTO.SET"), kNewYorkSettings);
}

}  // namespace
}  // namespace formdriver
