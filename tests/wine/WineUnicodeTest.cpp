// The Windows program as a Windows user gives it names and answers: -C into folders whose names
// hold letters outside every ANSI code page, or one whose own path is 250 characters long,
// writes there and nowhere else; --state Québec is stored as the POSIX build stores it; and
// answer files in each encoding Windows tools write give the same files as the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WineForm.h"
#include "e2e/GoldenFiles.h"
#include "e2e/ProcessRun.h"
#include "support/ScratchDirectory.h"

namespace wineform {
namespace {

// Québec as the data files hold it: the PC character set's upper case, é as 82.
constexpr std::string_view kQuebecSettings =
    "QU\x82"
    "BEC\r\n49\r\n6\r\nY\r\n3\r\n";
// Québec as typed, in UTF-8.
constexpr char kQuebecTyped[] =
    "Qu\xC3\xA9"
    "bec";
const std::vector<std::string> kQuebec = {"--seed",    "42",  "--state", kQuebecTyped,
                                          "--numbers", "49",  "--picks", "6",
                                          "--bonus",   "yes", "--hits",  "3"};

class WineUnicode : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!WineAvailable()) GTEST_SKIP() << "wine is not installed";
    if (!std::filesystem::exists(LOTTO_WINDOWS_SETUP_PATH)) {
      GTEST_SKIP() << LOTTO_WINDOWS_SETUP_PATH << " is not built";
    }
  }

  // The program with `arguments` and no terminal; `input` a file for its standard input.
  static ProcessResult RunSetup(const std::vector<std::string>& arguments,
                                const std::string& input = "/dev/null") {
    std::string shell = R"(exec "$RUN" "$PREFIX" "$SETUP")";
    for (const std::string& argument : arguments) {
      shell += ' ';
      shell += ShellQuoted(argument);
    }
    shell += " < ";
    shell += ShellQuoted(input);
    ProcessOptions options;
    options.withoutTerminal = true;
    options.environment = {{"RUN", LOTTO_WINE_RUNNER},
                           {"PREFIX", LOTTO_WINE_PREFIX},
                           {"SETUP", LOTTO_WINDOWS_SETUP_PATH}};
    return RunProcess({"sh", "-c", shell}, options);
  }

  static std::vector<std::string> Into(const std::filesystem::path& folder,
                                       std::vector<std::string> answers) {
    answers.insert(answers.begin(), {"-C", WindowsPath(folder.string())});
    return answers;
  }
};

TEST_F(WineUnicode, DashCReachesEveryFolderNameAndNoLookAlike) {
  const ScratchDirectory scratch("lotto-wine-names");
  // Best fit made Omega of Ωmega, and the files went into this sibling.
  const std::filesystem::path lookAlike = scratch.Path() / "Omega";
  std::filesystem::create_directory(lookAlike);
  for (const char* name :
       {"\xCE\xA9mega", "\xC5\x81ukasz", "\xE6\x97\xA5\xE6\x9C\xAC", "caf\xC3\xA9"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path folder = scratch.Path() / name;
    std::filesystem::create_directory(folder);
    const ProcessResult result = RunSetup(Into(folder, golden::kSixPicks));
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(golden::SameFiles(folder.string(), golden::Directory("six-picks")));
  }
  EXPECT_TRUE(std::filesystem::is_empty(lookAlike));
  // A folder that is not there is named back in its own letters, no look-alike.
  const ProcessResult missing = RunSetup(Into(scratch.Path() / "\xC5\x81ukasz2", {"--plain"}));
  EXPECT_EQ(missing.exitStatus, 2);
  EXPECT_NE(missing.err.find("\xC5\x81ukasz2\": File not found"), std::string::npos) << missing.err;
}

TEST_F(WineUnicode, AFolderWhosePathIs250CharactersLongTakesTheWholeSet) {
  const ScratchDirectory scratch("lotto-wine-long");
  // Components of 60 characters, the last one filling the Windows path up to 250.
  std::filesystem::path folder = scratch.Path();
  while (WindowsPath(folder.string()).size() + 61 < 250) folder /= std::string(60, 'd');
  folder /= std::string(250 - WindowsPath(folder.string()).size() - 1, 'e');
  ASSERT_EQ(WindowsPath(folder.string()).size(), 250U);
  std::filesystem::create_directories(folder);
  // Twice: the second run replaces a set, with backups, the record and the lock in the folder.
  for (const auto& answers : {golden::kFivePicks, golden::kSixPicks}) {
    const ProcessResult result = RunSetup(Into(folder, answers));
    EXPECT_EQ(result.exitStatus, 0) << result.err;
  }
  EXPECT_TRUE(golden::SameFiles(folder.string(), golden::Directory("six-picks")));
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_LE(entry.path().filename().string().size(), 255U) << entry.path();
  }
}

TEST_F(WineUnicode, SlashQuestionMarkFirstShowsTheHelpAndIsAValueElsewhere) {
  const ProcessResult help = RunSetup({"/?"});
  EXPECT_EQ(help.exitStatus, 0) << help.err;
  EXPECT_EQ(help.out, RunSetup({"--help"}).out);
  EXPECT_EQ(help.out.rfind("Usage: lotto-setup", 0), 0U) << help.out;
  // As the value of --state it is a state's name, refused for want of the other answers.
  const ProcessResult value = RunSetup({"--state", "/?"});
  EXPECT_EQ(value.exitStatus, 2);
  EXPECT_EQ(value.out, "");
}

TEST_F(WineUnicode, AStateWithAnAccentIsStoredAsOnPosix) {
  const ScratchDirectory folder("lotto-wine-state");
  const ProcessResult result = RunSetup(Into(folder.Path(), kQuebec));
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(golden::Contents(folder.Path() / "LOTTO.SET"), kQuebecSettings);
}

TEST_F(WineUnicode, AnswerFilesInEveryWindowsEncodingGiveTheSameFiles) {
  const ScratchDirectory expected("lotto-wine-expected");
  ASSERT_EQ(RunSetup(Into(expected.Path(), kQuebec)).exitStatus, 0);
  const std::string answers =
      "qu\xC3\xA9"
      "bec\r\n49\r\n6\r\ny\r\n3\r\ny\r\n";
  std::string utf16;
  for (const char c : std::string("qu\xE9"
                                  "bec\r\n49\r\n6\r\ny\r\n3\r\ny\r\n")) {
    utf16 += c;
    utf16 += '\0';
  }
  const struct {
    const char* encoding;
    std::string bytes;
  } cases[] = {
      {"UTF-8", answers},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + answers},
      {"UTF-16 LE with its mark (PowerShell 5.1)", "\xFF\xFE" + utf16},
      {"OEM, code page 437 or 850 (cmd's echo)",
       "qu\x82"
       "bec\n49\n6\ny\n3\ny\n"},
  };
  for (const auto& [encoding, bytes] : cases) {
    SCOPED_TRACE(encoding);
    const ScratchDirectory folder("lotto-wine-answers");
    const std::filesystem::path file =
        folder.Path().parent_path() / (folder.Path().filename().string() + ".txt");
    std::ofstream(file, std::ios::binary) << bytes;
    const ProcessResult result =
        RunSetup(Into(folder.Path(), {"--plain", "--seed", "42"}), file.string());
    std::filesystem::remove(file);
    EXPECT_EQ(result.exitStatus, 0) << result.err << result.out;
    EXPECT_EQ(result.out.find('\a'), std::string::npos) << "no answer refused: " << result.out;
    EXPECT_TRUE(golden::SameFiles(folder.String(), expected.String()));
  }
}

}  // namespace
}  // namespace wineform
