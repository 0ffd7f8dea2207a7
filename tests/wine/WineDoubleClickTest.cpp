// A run that ends in an error keeps its report readable when the program is its console's only
// process, as after a double click in Explorer (wine started from the pane gives the program a
// console of its own, just so): "Press any key to close", and the program ends, with its
// status, on a key. Started from cmd, or ending without an error, it ends at once as before.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "WineForm.h"

namespace wineform {
namespace {

constexpr char kPressAnyKey[] = "Press any key to close";

class WineDoubleClick : public WineFormTest {};

TEST_F(WineDoubleClick, AnErrorWaitsForAKeyWhenTheConsoleIsTheProgramsAlone) {
  TmuxOptions missingFolder;
  missingFolder.command = {LOTTO_WINDOWS_SETUP_PATH, "-C", "Z:\\no-such-folder", "--plain"};
  WineStart alone;
  alone.streamsToFiles = false;
  const TmuxSession& session = StartUnderWine(missingFolder, alone);
  ASSERT_TRUE(session.WaitForText(kPressAnyKey)) << session.Screen();
  EXPECT_FALSE(session.WaitForExit(std::chrono::milliseconds(500))) << "ended without a key";
  session.SendBytes("x");
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 2);
}

TEST_F(WineDoubleClick, FromCmdOrWithoutAnErrorNothingWaits) {
  const struct {
    const char* why;
    std::vector<std::string> command;
    int status;
  } cases[] = {
      {"an error from cmd",
       {"cmd", "/c", WindowsPath(LOTTO_WINDOWS_SETUP_PATH) + " -C Z:\\no-such-folder --plain"},
       2},
      {"help, alone in its console", {LOTTO_WINDOWS_SETUP_PATH, "/?"}, 0},
  };
  for (const auto& [why, command, status] : cases) {
    SCOPED_TRACE(why);
    TmuxOptions options;
    options.command = command;
    WineStart start;
    start.streamsToFiles = false;
    const TmuxSession& session = StartUnderWine(options, start);
    ASSERT_TRUE(WaitForExit()) << session.Screen();
    EXPECT_EQ(session.ExitStatus(), status);
    EXPECT_EQ(session.Screen().find(kPressAnyKey), std::string::npos) << session.Screen();
  }
}

}  // namespace
}  // namespace wineform
