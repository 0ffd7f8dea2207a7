// A folder that goes away while the plain dialogue waits for its confirmation: the run stops
// with runtime error 3, path not found, as on POSIX, not with 2 for a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "WineForm.h"
#include "e2e/ProcessRun.h"
#include "support/ScratchDirectory.h"

namespace wineform {
namespace {

TEST(WineGoneFolder, AFolderGoneBeforeTheFilesAreWrittenReportsThree) {
  if (!WineAvailable()) GTEST_SKIP() << "wine is not installed";
  if (!std::filesystem::exists(LOTTO_WINDOWS_SETUP_PATH)) {
    GTEST_SKIP() << LOTTO_WINDOWS_SETUP_PATH << " is not built";
  }
  const ScratchDirectory scratch("lotto-wine-gone");
  const std::filesystem::path folder = scratch.Path() / "LOTTO";
  std::filesystem::create_directory(folder);
  ProcessOptions options;
  options.withoutTerminal = true;
  options.directory = folder.string();
  options.environment = {{"RUN", LOTTO_WINE_RUNNER},
                         {"PREFIX", LOTTO_WINE_PREFIX},
                         {"SETUP", LOTTO_WINDOWS_SETUP_PATH}};
  // The folder is removed once the confirmation is asked, from outside Windows' view of it.
  std::string answers = "printf '%s\\n'";
  for (const std::string& answer : questiontable::TypedAnswers(questiontable::kOhioSet)) {
    answers.append(" ").append(ShellQuoted(answer));
  }
  const std::string confirmation(questiontable::PromptWords(questiontable::kConfirmation));
  const ProcessResult result = RunProcess(
      {"sh", "-c",
       "{ " + answers + "; while ! grep -q " + ShellQuoted(confirmation) +
           " ../out; do sleep 0.05; "
           "done; rm -r \"$PWD\"; echo y; } | \"$RUN\" \"$PREFIX\" \"$SETUP\" --plain > ../out; "
           "status=$?; cat ../out; exit $status"},
      options);
  EXPECT_EQ(result.exitStatus, 3) << result.err;
  EXPECT_NE(result.out.find("Runtime error 003 at"), std::string::npos) << result.out;
  EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
}  // namespace wineform
