// The run port's Windows calls that a test can reach without a console: the directory -C names
// and the words when it cannot be entered.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "run/RunPort.h"
#include "support/ScratchDirectoryTest.h"

namespace {

using EnterDirectoryTest = ScratchDirectoryTest;

TEST_F(EnterDirectoryTest, EntersADirectoryAndSaysWhyNotWhereItCannot) {
  std::filesystem::create_directory("lotto dir");
  EXPECT_EQ(EnterDirectory("lotto dir"), std::nullopt);
  EXPECT_EQ(std::filesystem::current_path().filename(), "lotto dir");
  EXPECT_EQ(EnterDirectory(".."), std::nullopt);

  WriteFile("PLAIN", "x");
  for (const std::string path : {"ABSENT", "PLAIN", "ABSENT\\DEEPER"}) {
    SCOPED_TRACE(path);
    const std::optional<std::string> reason = EnterDirectory(path);
    ASSERT_TRUE(reason.has_value());
    EXPECT_FALSE(reason->empty());
    EXPECT_NE(reason->back(), '.') << *reason;
  }
}

}  // namespace
