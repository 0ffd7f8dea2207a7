// The Windows program where wine gives it no console (no terminal at all): the form says so in
// one line on standard error and ends with status 1; the plain dialogue answered through a pipe
// writes the files and its output exactly as the program wrote it, LF line ends and no CR added.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "WineForm.h"
#include "e2e/GoldenFiles.h"
#include "e2e/ProcessRun.h"
#include "support/ScratchDirectory.h"
#include "support/WholeFile.h"

namespace wineform {
namespace {

class WineWithoutConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!WineAvailable()) GTEST_SKIP() << "wine is not installed";
    if (!std::filesystem::exists(LOTTO_WINDOWS_SETUP_PATH)) {
      GTEST_SKIP() << LOTTO_WINDOWS_SETUP_PATH << " is not built";
    }
  }
  // Runs `shell` in `directory` with no terminal; $RUN is the runner with its prefix and $SETUP
  // the program.
  static ProcessResult Run(const std::string& shell, const std::string& directory) {
    ProcessOptions options;
    options.withoutTerminal = true;
    options.directory = directory;
    options.environment = {{"RUN", std::string(LOTTO_WINE_RUNNER) + " " + LOTTO_WINE_PREFIX},
                           {"SETUP", LOTTO_WINDOWS_SETUP_PATH}};
    return RunProcess({"sh", "-c", shell}, options);
  }
};

TEST_F(WineWithoutConsole, TheFormSaysSoInOneLineAndEndsWithOne) {
  const ScratchDirectory directory("lotto-wine");
  // Standard output a pipe; the program's status kept aside, since the pipe's is cat's.
  const ProcessResult result =
      Run("{ $RUN \"$SETUP\"; echo $? > ../status-$$; } | cat; cat ../status-$$; "
          "rm -f ../status-$$",
          directory.String());
  EXPECT_EQ(result.out, "1\n") << "nothing on standard output, and status 1";
  EXPECT_EQ(result.err.rfind("lotto-setup: no console to run on: ", 0), 0U) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_EQ(result.err.find('\r'), std::string::npos) << "written as it is, no CR added";
  EXPECT_TRUE(std::filesystem::is_empty(directory.Path()));
}

TEST_F(WineWithoutConsole, ThePlainDialogueTakesItsAnswersThroughAPipe) {
  const ScratchDirectory directory("lotto-wine");
  // The plain set's answers and a yes, with a number count refused before its own.
  std::vector<std::string> answers = questiontable::TypedAnswers(questiontable::kOhioSet, {"y"});
  answers.insert(answers.begin() + 1, "56");
  std::string printf = "printf '%s\\n'";
  for (const std::string& answer : answers) printf.append(" ").append(ShellQuoted(answer));
  const ProcessResult result =
      Run(printf + R"( | $RUN "$SETUP" --plain --seed 42)", directory.String());
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::string& out = result.out;
  EXPECT_EQ(out.rfind("ZAV LOTTO SETUP\n", 0), 0U) << out;
  EXPECT_NE(out.find(std::string(questiontable::PromptOf(0)) + "\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\aNOT TAKEN: 56 IS NOT FROM 33 TO 55.\n"), std::string::npos)
      << "the refusal rings";
  EXPECT_NE(out.find("CREATING FILES..\n"), std::string::npos) << out;
  EXPECT_EQ(out.find('\r'), std::string::npos) << "no CR added before a LF";
  EXPECT_EQ(WholeFile(directory.String() + "/LOTTO.SET"),
            questiontable::SettingsFileOf(questiontable::kOhioSet));
  EXPECT_EQ(golden::DataFileNames(directory.String()).size(), 7U);
}

}  // namespace
}  // namespace wineform
