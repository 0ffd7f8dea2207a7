// --check of the Windows program under wine, as a script runs it (no terminal): a fresh set is
// whole and valid with the same findings as on POSIX, and a missing file is named, with status
// 1; the directory is as it was afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "WineForm.h"
#include "e2e/GoldenFiles.h"
#include "e2e/ProcessRun.h"
#include "support/QuestionTable.h"
#include "support/WholeFile.h"

namespace wineform {
namespace {

// Each name in the directory and its bytes, and when it was last written.
std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> Listing(
    const std::string& directory) {
  std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names[entry.path().filename().string()] = {WholeFile(entry.path()),
                                               std::filesystem::last_write_time(entry.path())};
  }
  return names;
}

TEST(WineCheck, AFreshSetIsWholeAndValidAndAMissingFileIsNamed) {
  if (!WineAvailable()) GTEST_SKIP() << "wine is not installed";
  if (!std::filesystem::exists(LOTTO_WINDOWS_SETUP_PATH)) {
    GTEST_SKIP() << LOTTO_WINDOWS_SETUP_PATH << " is not built";
  }
  char pattern[] = "/tmp/lotto-wine-check-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string directory = pattern;
  std::filesystem::copy(golden::Directory("six-picks"), directory);
  std::filesystem::remove(directory + "/.gitattributes");
  // The New York answers under their prompts, as the form shows them, then each file.
  const std::vector<std::string> findings = questiontable::ShownSettings(
      questiontable::kNewYorkSet,
      {"LOTTO.SET: valid", "LOTTO.DEF: valid", "LOTTO.LST: valid", "DEFAULT.LOT: valid",
       "TICKET1.LOT: valid", "TICKET2.LOT: valid", "WHEEL.LST: valid"});
  const auto check = [&] {
    ProcessOptions options;
    options.withoutTerminal = true;
    return RunProcess({LOTTO_WINE_RUNNER, LOTTO_WINE_PREFIX, LOTTO_WINDOWS_SETUP_PATH, "-C",
                       WindowsPath(directory), "--check"},
                      options);
  };
  std::string whole;
  for (const std::string& line : findings) whole += line + "\n";
  {
    const auto before = Listing(directory);
    const ProcessResult result = check();
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, whole + "set: whole and valid; nothing unfinished\n");
    EXPECT_EQ(Listing(directory), before) << "the check changed the directory";
  }
  std::filesystem::remove(directory + "/TICKET1.LOT");
  {
    const auto before = Listing(directory);
    const ProcessResult result = check();
    std::string missing = whole;
    missing.replace(missing.find("TICKET1.LOT: valid"), 18, "TICKET1.LOT: missing");
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_EQ(result.out, missing + "set: not whole and valid; nothing unfinished\n");
    EXPECT_EQ(Listing(directory), before) << "the check changed the directory";
  }
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace wineform
