// FileExists against real files in a fresh temporary directory: only a file that opens for
// reading counts; a directory, an unreadable file, a dangling link and every error are false.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "text/FileExists.h"

namespace {

class FileExistsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "fileexists-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // Make everything removable again before the directory goes.
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ignored)) {
      ::chmod(entry.path().c_str(), 0700);
    }
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  std::string MakeFile(const std::string& name, mode_t mode) const {
    std::string path = PathOf(name);
    std::ofstream(path) << "DEFAULT\r\n";
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    return path;
  }

  std::filesystem::path dir_;
};

TEST_F(FileExistsTest, TheEmptyNameIsAbsent) {
  EXPECT_FALSE(FileExists(ShortText()));
}

TEST_F(FileExistsTest, AnOrdinaryFileExists) {
  EXPECT_TRUE(FileExists(ShortText(MakeFile("LOTTO.SET", 0644))));
}

TEST_F(FileExistsTest, AReadOnlyFileExists) {
  EXPECT_TRUE(FileExists(ShortText(MakeFile("LOTTO.SET", 0444))));
}

TEST_F(FileExistsTest, AnEmptyFileExists) {
  const std::string path = PathOf("EMPTY.LOT");
  std::ofstream file(path);
  file.close();
  EXPECT_TRUE(FileExists(ShortText(path)));
}

TEST_F(FileExistsTest, AnUnreadableFileIsAbsent) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  EXPECT_FALSE(FileExists(ShortText(MakeFile("LOTTO.SET", 0200))));
}

TEST_F(FileExistsTest, NamesThatOpenNoFileAreAbsent) {
  std::filesystem::create_directory(dir_ / "WHEEL.LST");
  std::filesystem::create_symlink(dir_ / "GONE.LOT", dir_ / "LINK.LOT");
  MakeFile("PLAIN", 0644);
  const std::string cases[] = {
      PathOf("WHEEL.LST"),        // a directory
      PathOf("ABSENT.LOT"),       // nothing of that name
      PathOf("LINK.LOT"),         // a link to nothing
      PathOf("NODIR/LOTTO.SET"),  // a missing directory on the way
      PathOf("PLAIN/LOTTO.SET"),  // a file used as a directory
      dir_.string(),              // the directory itself
  };
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(FileExists(ShortText(path)));
  }
}

TEST_F(FileExistsTest, ALinkToAFileExists) {
  const std::string target = MakeFile("DEFAULT.LOT", 0644);
  std::filesystem::create_symlink(target, dir_ / "LINK.LOT");
  EXPECT_TRUE(FileExists(ShortText(PathOf("LINK.LOT"))));
}

TEST_F(FileExistsTest, ANamedPipeWithNoWriterAnswersAtOnce) {
  const std::string path = PathOf("LOTTO.SET");
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  // It opens for reading, so it is there; what matters is that asking does not wait for a
  // writer that never comes.
  EXPECT_TRUE(FileExists(ShortText(path)));
}

TEST_F(FileExistsTest, ANameWithAZeroByteIsAbsentEvenIfItsStartExists) {
  const std::string path = MakeFile("LOTTO.SET", 0644);
  EXPECT_FALSE(FileExists(ShortText(std::string(path + std::string(1, '\0') + "X"))));
}

TEST_F(FileExistsTest, LeavesNoDescriptorOpen) {
  const std::string path = MakeFile("LOTTO.SET", 0644);
  const int before = ::dup(0);
  ASSERT_GE(before, 0);
  ::close(before);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(FileExists(ShortText(path)));
  // The lowest free descriptor is the same as before: nothing was left open.
  const int after = ::dup(0);
  ::close(after);
  EXPECT_EQ(after, before);
}

TEST_F(FileExistsTest, ARelativeNameIsTakenInTheCurrentDirectory) {
  MakeFile("LOTTO.DEF", 0644);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  const bool present = FileExists(ShortText("LOTTO.DEF"));
  const bool absent = FileExists(ShortText("LOTTO.LST"));
  std::filesystem::current_path(previous);
  EXPECT_TRUE(present);
  EXPECT_FALSE(absent);
}

}  // namespace
