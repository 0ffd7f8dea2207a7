// The same answers and seed give the same files byte for byte: two fixed runs, one with six picks
// (all seven files) and one with five (no wheel list), against the sets checked in under
// tests/golden/. The second seed is the largest there is, so all 64 bits of it count.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GoldenFiles.h"
#include "ProcessRun.h"
#include "support/ScratchDirectory.h"

namespace {

TEST(GoldenFiles, TheSameAnswersAndSeedGiveTheSameFiles) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::size_t files;
  };
  const Case cases[] = {
      {"six-picks", golden::kSixPicks, 7},
      {"five-picks", golden::kFivePicks, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchDirectory scratch("lotto-golden");
    const std::string directory = scratch.String();
    std::vector<std::string> argv = {LOTTO_SETUP_PATH, "-C", directory};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    ProcessOptions options;
    options.withoutTerminal = true;
    const ProcessResult result = RunProcess(argv, options);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(golden::DataFileNames(golden::Directory(c.name)).size(), c.files);
    EXPECT_TRUE(golden::SameFiles(directory, golden::Directory(c.name)));
  }
}

}  // namespace
