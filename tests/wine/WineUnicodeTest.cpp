// The Windows program as a Windows user gives it names and answers: -C into folders whose names
// hold letters outside every ANSI code page, or one whose own path is 250 characters long,
// writes there and nowhere else; --state Québec is stored as the POSIX build stores it; and
// answer files in each encoding Windows tools write give the same files as the command line, or,
// where their letters cannot be told, are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WineForm.h"
#include "e2e/GoldenFiles.h"
#include "e2e/ProcessRun.h"
#include "support/ScratchDirectory.h"
#include "support/WholeFile.h"

namespace wineform {
namespace {

// The New York run with Québec for its state's name: LOTTO.SET as it holds the name, the PC
// character set's upper case with é as 82, and the name as typed, in UTF-8.
constexpr int kStateName = questiontable::IndexOf("StateName");
const std::string kQuebecSettings =
    questiontable::SettingsFileOf(questiontable::kNewYorkSet, kStateName,
                                  "QU\x82"
                                  "BEC");
constexpr char kQuebecTyped[] =
    "Qu\xC3\xA9"
    "bec";
const std::vector<std::string> kQuebec = [] {
  std::vector<std::string> arguments = {"--seed", "42"};
  const std::vector<std::string> answers =
      questiontable::AnswerOptions(questiontable::kNewYorkSet, kStateName, kQuebecTyped);
  arguments.insert(arguments.end(), answers.begin(), answers.end());
  return arguments;
}();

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

// A DOS device is no folder: -C with one, however spelt, is refused as a missing folder is, with
// 2 and one line, before anything is looked at; never "the set is not yet whole".
TEST_F(WineUnicode, DashCWithADeviceIsRefusedLikeAMissingFolder) {
  const ScratchDirectory scratch("lotto-wine-devices");
  const std::string inside = WindowsPath(scratch.String());
  const std::vector<std::string> devices = {"NUL",
                                            "nul",
                                            "aux",
                                            "CON",
                                            "PRN",
                                            "COM1",
                                            "com9",
                                            "LPT1",
                                            "LPT3:",
                                            "CONIN$",
                                            "CONOUT$",
                                            "NUL.txt",
                                            "con.tar.gz",
                                            "Aux.",
                                            "C:\\NUL",
                                            inside + "\\nul",
                                            inside + "\\COM2.dat",
                                            R"(\\.\NUL)"};
  for (const std::string& device : devices) {
    for (const auto& mode : {std::vector<std::string>{"--plain"}, golden::kSixPicks}) {
      SCOPED_TRACE(device + (mode.size() == 1 ? " --plain" : " with the answers"));
      std::vector<std::string> arguments = mode;
      arguments.insert(arguments.begin(), {"-C", device});
      const ProcessResult result = RunSetup(arguments);
      EXPECT_EQ(result.exitStatus, 2);
      EXPECT_EQ(result.err, "lotto-setup: -C: \"" + device + "\": a device, not a folder\n");
      EXPECT_EQ(result.out, "");
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(scratch.Path()));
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

// The help and the version speak Windows: its folders, /? and the licence the zip holds.
TEST_F(WineUnicode, SlashQuestionMarkFirstShowsTheHelpAndIsAValueElsewhere) {
  const ProcessResult help = RunSetup({"/?"});
  EXPECT_EQ(help.exitStatus, 0) << help.err;
  EXPECT_EQ(help.out, RunSetup({"--help"}).out);
  EXPECT_EQ(help.out, RunSetup({"-?"}).out);
  EXPECT_EQ(help.out.rfind("Usage: lotto-setup", 0), 0U) << help.out;
  EXPECT_NE(help.out.find("-C C:\\LOTTO\n"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("lotto-setup /? | -h | --help"), std::string::npos) << help.out;
  for (const char* posix : {"TERM", "/srv", "/usr"}) {
    EXPECT_EQ(help.out.find(posix), std::string::npos) << posix << " in " << help.out;
  }
  const ProcessResult version = RunSetup({"--version"});
  EXPECT_EQ(version.exitStatus, 0) << version.err;
  EXPECT_NE(version.out.find("(see LICENSE.txt, which comes with lotto-setup.exe)"),
            std::string::npos)
      << version.out;
  EXPECT_EQ(version.out.find("/usr"), std::string::npos) << version.out;
  // As the value of --state it is a state's name, refused for want of the other answers.
  for (const char* spelt : {"/?", "-?"}) {
    const ProcessResult value = RunSetup({"--state", spelt});
    EXPECT_EQ(value.exitStatus, 2) << spelt;
    EXPECT_EQ(value.out, "") << spelt;
  }
}

TEST_F(WineUnicode, AStateWithAnAccentIsStoredAsOnPosix) {
  const ScratchDirectory folder("lotto-wine-state");
  const ProcessResult result = RunSetup(Into(folder.Path(), kQuebec));
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(WholeFile(folder.Path() / "LOTTO.SET"), kQuebecSettings);
}

// Answer files as Windows tools write them, read without a console (so in the ANSI code page,
// 1252 under wine, and the OEM one, 437): those whose letters can be told give the files the
// same answers on the command line give; a line of a code page that 1252 and 437 read as
// different letters is refused with both readings, and nothing is written.
TEST_F(WineUnicode, AnswerFilesAreTakenInTheirEncodingOrRefusedWithBothReadings) {
  // The state's name, the New York run's other answers and the confirmation, in lines.
  const auto lines = [](const std::string& state, const char* end) {
    std::vector<std::string> answers =
        questiontable::TypedAnswers(questiontable::kNewYorkSet, {"y"});
    answers.at(kStateName) = state;
    std::string text;
    for (const std::string& answer : answers) {
      text += answer;
      text += end;
    }
    return text;
  };
  const auto utf16 = [](const std::string& latin1, bool little) {
    std::string bytes;
    for (const char c : latin1) {
      bytes += little ? c : '\0';
      bytes += little ? '\0' : c;
    }
    return bytes;
  };
  const std::string quebecUtf8 =
      "qu\xC3\xA9"
      "bec";
  const std::string quebecLatin1 =
      "qu\xE9"
      "bec";
  const std::string zurichUtf8 = "z\xC3\xBCrich";
  const struct {
    const char* file;
    std::string bytes;
    std::string state;    // the state the files are written for, in UTF-8; empty: refused
    std::string refusal;  // the line on standard error, or its end
  } cases[] = {
      {"UTF-8", lines(quebecUtf8, "\r\n"), quebecUtf8, ""},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + lines(quebecUtf8, "\r\n"), quebecUtf8, ""},
      {"UTF-16 LE with its mark (PowerShell 5.1's >)",
       "\xFF\xFE" + utf16(lines(quebecLatin1, "\r\n"), true), quebecUtf8, ""},
      {"UTF-16 LE without a mark", utf16(lines(quebecLatin1, "\r\n"), true), quebecUtf8, ""},
      {"UTF-16 BE without a mark", utf16(lines(quebecLatin1, "\n"), false), quebecUtf8, ""},
      {"OEM 437 (cmd's echo), a letter 1252 lacks", lines("z\x81rich", "\n"), zurichUtf8, ""},
      {"ANSI 1252 (Notepad's ANSI, Set-Content)", lines("Z\xFCrich", "\r\n"), "",
       "lotto-setup: standard input, line 1, is not UTF-8: it reads \"Z\xC3\xBCrich\" in the ANSI "
       "code page (1252) but \"Z\xE2\x81\xBFrich\" in the OEM code page (437); save the answers as "
       "UTF-8 (nothing was written)\n"},
      {"ANSI 1252, Quebec", lines(quebecLatin1, "\r\n"), "",
       "lotto-setup: standard input, line 1, is not UTF-8: it reads \"qu\xC3\xA9"
       "bec\" in the ANSI code page (1252) but \"qu\xCE\x98"
       "bec\" in the OEM code page (437); save the answers as UTF-8 (nothing was written)\n"},
      // How the ANSI reading's low quote is shown is the messages' own affair; the OEM one is
      // the PC's e acute.
      {"OEM 437 (cmd's echo), Quebec",
       lines("qu\x82"
             "bec",
             "\n"),
       "",
       "\" in the ANSI code page (1252) but \"qu\xC3\xA9"
       "bec\" in the OEM code page (437); save the answers as UTF-8 (nothing was written)\n"},
  };
  for (const auto& [file, bytes, state, refusal] : cases) {
    SCOPED_TRACE(file);
    const ScratchDirectory folder("lotto-wine-answers");
    const std::filesystem::path answers =
        folder.Path().parent_path() / (folder.Path().filename().string() + ".txt");
    std::ofstream(answers, std::ios::binary) << bytes;
    const ProcessResult result =
        RunSetup(Into(folder.Path(), {"--plain", "--seed", "42"}), answers.string());
    std::filesystem::remove(answers);
    if (state.empty()) {
      EXPECT_EQ(result.exitStatus, 1);
      EXPECT_TRUE(result.err.starts_with("lotto-setup: standard input, line 1, is not UTF-8: it "
                                         "reads \"") &&
                  result.err.ends_with(refusal))
          << result.err;
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
      EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
      continue;
    }
    EXPECT_EQ(result.exitStatus, 0) << result.err << result.out;
    EXPECT_EQ(result.out.find('\a'), std::string::npos) << "no answer refused: " << result.out;
    const ScratchDirectory expected("lotto-wine-expected");
    std::vector<std::string> options = kQuebec;
    options.at(3) = state;
    ASSERT_EQ(RunSetup(Into(expected.Path(), options)).exitStatus, 0);
    EXPECT_TRUE(golden::SameFiles(folder.String(), expected.String()));
  }
}

}  // namespace
}  // namespace wineform
