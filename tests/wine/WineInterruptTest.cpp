// Ctrl-C under wine, which delivers it to the program as a console-control event: at the form's
// prompts it does nothing and the run goes on; in the plain dialogue, in the console's own line
// mode, it ends the run with status 255 and nothing written. Wine's cmd would end on the same
// Ctrl-C, so these sessions start the program without it, its streams on the terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "WineForm.h"
#include "support/SttyFlags.h"

namespace wineform {
namespace {

using namespace formdriver;
namespace fs = std::filesystem;

using WineInterrupt = WineFormTest;

WineStart OnTheTerminal() {
  WineStart start;
  start.streamsToFiles = false;
  return start;
}

// Started without cmd, the program's first prompt can reach the screen before wine's console
// has taken the terminal raw; keys typed then would be the terminal's own (a CR made a line
// feed). The console's own line mode shows as the terminal's -icanon -icrnl -echo.
bool WaitForTheConsoleToTakeTheTerminal(const TmuxSession& session) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    const std::string words = session.SttyWordsNow();
    if (HasFlag(words, "-icanon") && HasFlag(words, "-icrnl") && HasFlag(words, "-echo")) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST_F(WineInterrupt, CtrlCAtAPromptDoesNothing) {
  const TmuxSession& session = StartUnderWine({}, OnTheTerminal());
  ASSERT_TRUE(WaitForQuestion(0));
  session.SendBytes("oh");
  ASSERT_TRUE(WaitForEcho(kAnswerColumn, kQuestions[0].row, "oh"));
  session.SendBytes("\x03");
  session.SendBytes("io");
  ASSERT_TRUE(WaitForEcho(kAnswerColumn, kQuestions[0].row, "ohio"));
  session.SendBytes("\r");
  ASSERT_TRUE(Answer(kNewYork, 1));
  ASSERT_TRUE(Confirm("Y"));
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_EQ(DataFile("LOTTO.SET"),
            questiontable::SettingsFileOf(questiontable::kNewYorkSet, 0, "OHIO"));
}

TEST_F(WineInterrupt, CtrlCEndsThePlainDialogueWithNothingWritten) {
  TmuxOptions plain;
  plain.command = {LOTTO_WINDOWS_SETUP_PATH, "--plain"};
  const TmuxSession& session = StartUnderWine(plain, OnTheTerminal());
  ASSERT_TRUE(session.WaitForText(questiontable::ShownPrompt(0))) << session.Screen();
  ASSERT_TRUE(WaitForTheConsoleToTakeTheTerminal(session)) << session.SttyWordsNow();
  // The console's own line editing: DEL takes back the x before Enter.
  session.SendBytes("ohx\x7fio\r");
  ASSERT_TRUE(session.WaitForText(std::string(questiontable::kQuestions[0].prompt) + "ohio"))
      << session.Screen();
  ASSERT_TRUE(session.WaitForText(questiontable::ShownPrompt(1))) << session.Screen();
  session.SendBytes("\x03");
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 255);
  EXPECT_TRUE(fs::is_empty(session.WorkDirectory()));
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
}

}  // namespace
}  // namespace wineform
