// The run port's Windows calls that a test can reach without a console: the directory -C names,
// the words when it cannot be entered, and a device that is never entered as one.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

TEST_F(EnterDirectoryTest, ADeviceIsNoFolderHoweverItIsNamed) {
  const std::filesystem::path here = std::filesystem::current_path();
  for (const std::string& path : std::vector<std::string>{
           "NUL", "nul.txt", "C:\\NUL", "Aux", "CON", "CONIN$", "CONOUT$", "COM1", "LPT1:", "PRN",
           R"(\\.\NUL)", "lotto\\nul", here.string() + "\\con.dat"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(EnterDirectory(path), "a device, not a folder");
    EXPECT_EQ(std::filesystem::current_path(), here) << "not entered";
  }
  // A folder whose name is only like a device's is entered as any other.
  std::filesystem::create_directory("COM0");
  EXPECT_EQ(EnterDirectory("COM0"), std::nullopt);
}

}  // namespace
