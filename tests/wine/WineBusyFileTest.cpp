// A data file another Windows program holds open while the set is written (a virus scanner or
// the search indexer for a moment, an editor for good): one held for 200 ms is waited for and the
// new set goes into place; one held for longer than the wait refuses the run with 5 and leaves
// the old set whole; another run's lock is waited for with a line that says so. The holder is
// hold-file.exe, which opens the file shared with nobody and then starts the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WineForm.h"
#include "e2e/GoldenFiles.h"
#include "e2e/ProcessRun.h"
#include "support/ScratchDirectory.h"

namespace wineform {
namespace {

class WineBusyFile : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!WineAvailable()) GTEST_SKIP() << "wine is not installed";
    for (const char* program : {LOTTO_WINDOWS_SETUP_PATH, LOTTO_HOLD_FILE_PATH}) {
      if (!std::filesystem::exists(program)) GTEST_SKIP() << program << " is not built";
    }
  }

  // Writes the five-picks set into `folder`, then runs the six-picks answers while hold-file
  // holds `held` (a name in the folder), from before the program starts until `milliseconds`
  // later; the result.
  static ProcessResult RunWhileHeld(const ScratchDirectory& folder, int milliseconds,
                                    const std::string& held = "LOTTO.SET") {
    const std::string shell =
        R"("$RUN" "$PREFIX" "$SETUP" -C "$WHERE")" + Arguments(golden::kFivePicks) +
        R"( || exit 99; : >> "$HELD"; exec "$RUN" "$PREFIX" "$HOLD" "$WHERE\\$HELD" $HOLD_MS )"
        R"("$WINDOWS_SETUP" -C "$WHERE")" +
        Arguments(golden::kSixPicks);
    ProcessOptions options;
    options.withoutTerminal = true;
    options.directory = folder.String();
    options.environment = {{"RUN", LOTTO_WINE_RUNNER},
                           {"PREFIX", LOTTO_WINE_PREFIX},
                           {"SETUP", LOTTO_WINDOWS_SETUP_PATH},
                           {"HOLD", LOTTO_HOLD_FILE_PATH},
                           {"HOLD_MS", std::to_string(milliseconds)},
                           {"HELD", held},
                           {"WINDOWS_SETUP", WindowsPath(LOTTO_WINDOWS_SETUP_PATH)},
                           {"WHERE", WindowsPath(folder.String())}};
    return RunProcess({"sh", "-c", shell}, options);
  }

  static std::string Arguments(const std::vector<std::string>& arguments) {
    std::string words;
    for (const std::string& argument : arguments) {
      words += ' ';
      words += ShellQuoted(argument);
    }
    return words;
  }
};

TEST_F(WineBusyFile, AFileHeldForAMomentIsWaitedFor) {
  const ScratchDirectory folder("lotto-wine-busy");
  const ProcessResult result = RunWhileHeld(folder, 200);
  EXPECT_EQ(result.exitStatus, 0) << result.err << result.out;
  EXPECT_TRUE(golden::SameFiles(folder.String(), golden::Directory("six-picks")));
}

TEST_F(WineBusyFile, AFileHeldForGoodRefusesWithFiveAndLeavesTheOldSet) {
  const ScratchDirectory folder("lotto-wine-held");
  // Longer than the wait by far: for the run it is held for good.
  const ProcessResult result = RunWhileHeld(folder, 4000);
  EXPECT_EQ(result.exitStatus, 5) << result.err << result.out;
  EXPECT_NE(result.out.find("Runtime error 005"), std::string::npos) << result.out;
  EXPECT_TRUE(golden::SameFiles(folder.String(), golden::Directory("five-picks")));
}

// Another run's lock, held here for 2.5 s: the run says after about a second that it waits, and
// then writes its set once the lock is free.
TEST_F(WineBusyFile, AHeldLockIsWaitedForWithALineThatSaysSo) {
  const ScratchDirectory folder("lotto-wine-lock");
  const ProcessResult result = RunWhileHeld(folder, 2500, ".lotto-setup-lock");
  EXPECT_EQ(result.exitStatus, 0) << result.err << result.out;
  EXPECT_NE(result.err.find("lotto-setup: waiting for another run in "), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find(" to finish (lock .lotto-setup-lock)"), std::string::npos)
      << result.err;
  EXPECT_TRUE(golden::SameFiles(folder.String(), golden::Directory("six-picks")));
}

}  // namespace
}  // namespace wineform
