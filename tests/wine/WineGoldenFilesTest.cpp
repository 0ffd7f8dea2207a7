// The Windows program writes the same files as the POSIX one for the same answers and seed: the
// golden sets under tests/golden/, written under wine from the command line, without a terminal.
// This pins the generator and every format across the two platforms.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WineForm.h"
#include "e2e/GoldenFiles.h"
#include "e2e/ProcessRun.h"

namespace wineform {
namespace {

TEST(WineGoldenFiles, TheSameAnswersAndSeedGiveTheSameFilesAsOnPosix) {
  if (!WineAvailable()) GTEST_SKIP() << "wine is not installed";
  if (!std::filesystem::exists(LOTTO_WINDOWS_SETUP_PATH)) {
    GTEST_SKIP() << LOTTO_WINDOWS_SETUP_PATH << " is not built";
  }
  const struct {
    const char* name;
    std::vector<std::string> arguments;
  } cases[] = {
      {"six-picks", golden::kSixPicks},
      {"five-picks", golden::kFivePicks},
  };
  for (const auto& [name, arguments] : cases) {
    SCOPED_TRACE(name);
    char pattern[] = "/tmp/lotto-wine-golden-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string directory = pattern;
    std::vector<std::string> argv = {LOTTO_WINE_RUNNER, LOTTO_WINE_PREFIX, LOTTO_WINDOWS_SETUP_PATH,
                                     "-C", WindowsPath(directory)};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ProcessOptions options;
    options.withoutTerminal = true;
    const ProcessResult result = RunProcess(argv, options);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(golden::SameFiles(directory, golden::Directory(name)));
    std::filesystem::remove_all(directory);
  }
}

}  // namespace
}  // namespace wineform
