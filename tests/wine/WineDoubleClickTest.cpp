// A run that ends in an error keeps its report readable where a person can be there to read it,
// as after a double click in Explorer: the run asks its questions, its standard streams are all
// the console, the console's window is shown and the program is its only process. Then it says
// "Press any key to close" and ends, with its status, on a key. Anywhere else it ends at once:
// a console of its own whose window is hidden or whose streams go to files (a launcher, a
// scheduled task), answers given as options, a shell sharing the console, a run without an
// error, and wine's console in a terminal, which keeps its window hidden (the terminal stays).
//
// A console window that is shown needs a display: wine draws one on an X server of the test's
// own (Xvfb), in a wine prefix of its own, so that no other test's wine meets that display.
// own-console.exe starts the program in such a console, as Explorer does, and says whether it
// waited for a key.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "WineForm.h"
#include "e2e/GoldenFiles.h"
#include "e2e/ProcessRun.h"
#include "e2e/VirtualDisplay.h"
#include "support/ScratchDirectory.h"

namespace wineform {
namespace {

constexpr char kPressAnyKey[] = "Press any key to close";
const std::string kDesktopPrefix = std::string(LOTTO_WINE_PREFIX) + "-desktop";

class WineDoubleClick : public WineFormTest {};

// The runs in a console window of their own, under one display for them all.
class WineOwnConsole : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!WineAvailable() || RunProcess({"sh", "-c", "command -v Xvfb"}).exitStatus != 0) return;
    display_ = std::make_unique<VirtualDisplay>().release();
  }
  static void TearDownTestSuite() {
    if (display_ == nullptr) return;
    // Wine's programs of that prefix hold the display; they go before it does.
    (void)RunProcess({"sh", "-c", "WINEPREFIX=\"$0\" wineserver -k", kDesktopPrefix});
    delete display_;
    display_ = nullptr;
  }
  void SetUp() override {
    if (!WineAvailable()) GTEST_SKIP() << "wine is not installed";
    if (display_ == nullptr || display_->Name().empty()) {
      GTEST_SKIP() << "Xvfb, for a console window that is shown, is not installed (Debian: xvfb)";
    }
    if (!std::filesystem::exists(LOTTO_OWN_CONSOLE_PATH)) {
      GTEST_SKIP() << LOTTO_OWN_CONSOLE_PATH << " is not built";
    }
  }

  // `program` (lotto-setup.exe and its arguments) started as own-console.exe with `console`
  // starts it; its verdict on standard output, the program's status as its own.
  static ProcessResult RunInOwnConsole(const std::vector<std::string>& console,
                                       const std::vector<std::string>& program) {
    std::vector<std::string> command = {LOTTO_WINE_RUNNER, kDesktopPrefix, LOTTO_OWN_CONSOLE_PATH};
    command.insert(command.end(), console.begin(), console.end());
    command.push_back(WindowsPath(LOTTO_WINDOWS_SETUP_PATH));
    command.insert(command.end(), program.begin(), program.end());
    ProcessOptions options;
    options.withoutTerminal = true;
    options.environment = {{"DISPLAY", display_->Name()}, {"LANG", "C.UTF-8"}};
    return RunProcess(command, options);
  }

  static VirtualDisplay* display_;
};

VirtualDisplay* WineOwnConsole::display_ = nullptr;

TEST_F(WineOwnConsole, AnErrorWaitsForAKeyOnlyWhereAPersonCanSeeTheReport) {
  const ScratchDirectory scratch("lotto-wine-own-console");
  const std::string missing = "Z:\\no-such-folder";
  const std::string file = WindowsPath(scratch.String()) + "\\";
  std::ofstream(scratch.Path() / "answers.txt") << "ohio\n";
  // A data file that may not be replaced: the form, answered and confirmed, stops with 5.
  const std::filesystem::path readOnly = scratch.Path() / "read-only";
  std::filesystem::create_directory(readOnly);
  std::ofstream(readOnly / "LOTTO.SET") << "OHIO\r\n";
  std::filesystem::permissions(readOnly / "LOTTO.SET", std::filesystem::perms::owner_read);
  // Every answer and the confirmation, each ended by Enter ("|"), once the first prompt shows.
  std::string keys;
  for (const std::string& answer : questiontable::TypedAnswers(questiontable::kOhioSet, {"y"})) {
    keys += answer + "|";
  }
  const std::vector<std::string> typed = {"--type", std::string(questiontable::PromptWords(0)),
                                          keys};
  std::vector<std::string> answers = golden::kSixPicks;
  answers.insert(answers.begin(), {"-C", missing});
  const struct {
    const char* why;
    std::vector<std::string> console;
    std::vector<std::string> program;
    bool waits;
    int status;
  } cases[] = {
      {"a double click: the form's folder is missing", {}, {"-C", missing}, true, 2},
      {"a double click on the plain dialogue", {}, {"-C", missing, "--plain"}, true, 2},
      {"a double click, the form answered, a data file read-only",
       typed,
       {"-C", WindowsPath(readOnly.string())},
       true,
       5},
      {"the form answered, its standard output to a file",
       {typed[0], typed[1], typed[2], "--out", file + "out.txt"},
       {"-C", WindowsPath(readOnly.string())},
       false,
       5},
      {"the console's window hidden", {"--hidden"}, {"-C", missing}, false, 2},
      {"standard input from a file", {"--in", file + "answers.txt"}, {"-C", missing}, false, 2},
      {"standard output to a file", {"--out", file + "out.txt"}, {"-C", missing}, false, 2},
      {"standard error to a file", {"--err", file + "err.txt"}, {"-C", missing}, false, 2},
      {"every stream to a file, as a scheduled task has them",
       {"--in", file + "answers.txt", "--out", file + "out.txt", "--err", file + "err.txt"},
       {"-C", missing, "--plain"},
       false,
       2},
      {"the answers given as options", {}, answers, false, 2},
      {"the help, no error", {}, {"/?"}, false, 0},
  };
  for (const auto& [why, console, program, waits, status] : cases) {
    SCOPED_TRACE(why);
    const ProcessResult result = RunInOwnConsole(console, program);
    EXPECT_EQ(result.exitStatus, status) << result.out << result.err;
    EXPECT_EQ(result.out, waits ? "waited\nended\n" : "ended\n");
  }
  // The scheduled task's report is in its file, whole, and no one was asked for a key.
  std::ifstream errors(scratch.Path() / "err.txt");
  const std::string written((std::istreambuf_iterator<char>(errors)), {});
  EXPECT_EQ(written, "lotto-setup: -C: \"Z:\\no-such-folder\": File not found\n");
}

TEST_F(WineDoubleClick, InATerminalFromCmdOrWithoutAnErrorNothingWaits) {
  const struct {
    const char* why;
    std::vector<std::string> command;
    int status;
  } cases[] = {
      // Wine's console in a terminal has a window it never shows: the terminal is what stays.
      {"an error, the program alone in wine's console",
       {LOTTO_WINDOWS_SETUP_PATH, "-C", "Z:\\no-such-folder", "--plain"},
       2},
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
