// The form's end when a data file cannot be replaced, in a real terminal: the report goes to
// the redirected standard output only, the form stays on the screen behind "CREATING FILES..",
// the terminal is restored, and the old files are left as they were; a file-size limit is
// such a failure too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FormDriver.h"
#include "OldFileSet.h"
#include "TerminalTest.h"
#include "support/Sanitizers.h"

namespace formdriver {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOldSettings = "OLD STATE NAME\r\n40\r\n5\r\nN\r\n2\r\n";

class FormFailure : public FormTest {
 protected:
  // Puts a read-only data file in the work directory before the program gets to it.
  void PlaceReadOnly(const std::string& name, std::string_view contents) const {
    const fs::path path = fs::path(Session().WorkDirectory()) / name;
    std::ofstream(path, std::ios::binary) << contents;
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  [[nodiscard]] fs::perms Permissions(const std::string& name) const {
    return fs::status(fs::path(Session().WorkDirectory()) / name).permissions() & fs::perms::all;
  }
};

TEST_F(FormFailure, AReadOnlySettingsFileStopsTheRunWithTheReportBehindTheForm) {
  const TmuxSession& session = Start();
  PlaceReadOnly("LOTTO.SET", kOldSettings);
  ASSERT_TRUE(Answer(kNewYork));
  ASSERT_TRUE(Confirm("Y"));
  ASSERT_TRUE(WaitForExit());

  EXPECT_EQ(session.ExitStatus(), 5) << session.Stderr();
  EXPECT_TRUE(IsRuntimeErrorReport(session.Stdout(), 5));
  const std::string errors = session.Stderr();
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_TRUE(!errors.empty() && errors.back() == '\n') << errors;
  EXPECT_NE(errors.find("LOTTO.SET"), std::string::npos) << errors;
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());

  // The form as it was when the files were begun, "CREATING FILES.." in white below it.
  const ColouredScreen screen = Screen();
  EXPECT_EQ(screen.Text(30, 2, 17), " ZAV LOTTO SETUP ") << screen.Describe();
  EXPECT_EQ(screen.Text(kPromptColumn, 6, 45), std::string(kQuestions[0].prompt) + "NEW YORK")
      << screen.Describe();
  EXPECT_EQ(screen.Text(kConfirmColumn, kConfirmRow, 26), std::string(kConfirmPrompt) + "Yes")
      << screen.Describe();
  EXPECT_EQ(screen.Text(1, 23, 80),
            std::string(34, ' ') + std::string(kCreatingFiles) + std::string(30, ' '))
      << screen.Describe();
  EXPECT_TRUE(screen.InColours(35, 23, 16, kFgWhite, kBgBlack)) << screen.Describe();
  EXPECT_TRUE(CursorAt(51, 23)) << Where();
  // Standard output is a file: nothing of the report on the screen.
  EXPECT_EQ(session.Screen().find("Runtime error"), std::string::npos) << Where();

  EXPECT_EQ(DataFileNames(), std::vector<std::string>{"LOTTO.SET"});
  EXPECT_EQ(DataFile("LOTTO.SET"), kOldSettings);
  EXPECT_EQ(Permissions("LOTTO.SET"),
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// A file-size limit of nothing (ulimit -f 0) is a disk that takes no byte: the first write fails
// as a full disk does, instead of the limit's signal ending the program; the terminal comes
// back and the set is the old one. The limit holds for every file the program writes, the
// recorded streams too, so standard output is the terminal here and the report is read there.
TEST_F(FormFailure, AFileSizeLimitIsADiskThatIsFull) {
  TmuxOptions options;
  options.command = {"sh", "-c", "ulimit -f 0; exec \"$0\"", LOTTO_SETUP_PATH};
  options.outputOnTerminal = true;
  const TmuxSession& session = Start(options);
  const std::string work = session.WorkDirectory();
  oldfileset::PlantOldFiles(work);
  ASSERT_TRUE(Answer(kNewYork));
  ASSERT_TRUE(Confirm("Y"));
  ASSERT_TRUE(WaitForExit());

  EXPECT_EQ(session.ExitStatus(), 101);
  // LOTTO.SET's first write, right behind "CREATING FILES.." (its dot wraps to the next row).
  EXPECT_TRUE(session.WaitForText("CREATING FILES..Runtime error 101 at 0001:0042")) << Where();
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  EXPECT_TRUE(oldfileset::FirstFilesAreNew(work, 0));
  for (const std::string& name : FilesIn(work)) {
    EXPECT_FALSE(name.starts_with(".lotto-setup")) << name << " left behind";
  }
}

// A process out of descriptors before the form is up (one left beside the standard three, taken
// by the terminal, so none or one for the signal pipe's two; fewer and the libraries cannot be
// loaded) ends with 4, as the file layer's too many open files does, and writes nothing.
TEST_F(FormFailure, TooFewDescriptorsForTheTerminalEndWithFour) {
  if (kSanitized) GTEST_SKIP() << "a sanitizer's runtime needs descriptors of its own";
  for (const int limit : {4, 5}) {
    SCOPED_TRACE("ulimit -n " + std::to_string(limit));
    TmuxOptions options;
    options.command = {"sh", "-c", "ulimit -n " + std::to_string(limit) + R"(; exec "$0")",
                       LOTTO_SETUP_PATH};
    const TmuxSession& session = Start(options);
    ASSERT_TRUE(WaitForExit());
    EXPECT_EQ(session.ExitStatus(), 4) << session.Stderr();
    EXPECT_NE(session.Stderr().find("Too many open files"), std::string::npos) << session.Stderr();
    EXPECT_EQ(FilesIn(session.WorkDirectory()), std::vector<std::string>{});
  }
}

// Five picks write no wheel list, so an old read-only one is no obstacle and stays as it was.
TEST_F(FormFailure, AReadOnlyWheelListIsNoObstacleWhenNoneIsWritten) {
  const TmuxSession& session = Start();
  constexpr std::string_view kOldWheels = "OLD WHEELS\r\n";
  PlaceReadOnly("WHEEL.LST", kOldWheels);
  ASSERT_TRUE(Answer({"ohio", "40", "5", "n", "2"}));
  ASSERT_TRUE(Confirm("Y"));
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stdout() << session.Stderr();
  EXPECT_EQ(session.Stdout(), "");
  EXPECT_EQ(DataFile("LOTTO.SET"), "OHIO\r\n40\r\n5\r\nN\r\n2\r\n");
  EXPECT_EQ(DataFile("WHEEL.LST"), kOldWheels);
  EXPECT_EQ(DataFileNames().size(), 7u);
}

}  // namespace
}  // namespace formdriver
