// FileExists against real files in a fresh temporary directory: only a file that opens for
// reading counts; a directory, an unreadable file, a dangling link and every error are false.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ScratchDirectoryTest.h"
#include "system/FileExists.h"

namespace {

class FileExistsTest : public ScratchDirectoryTest {
 protected:
  std::string PathOf(const std::string& name) const { return (Directory() / name).string(); }
  std::string MakeFile(const std::string& name, mode_t mode) const {
    std::string path = PathOf(name);
    std::ofstream(path) << "DEFAULT\r\n";
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    return path;
  }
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
  std::filesystem::create_directory(Directory() / "WHEEL.LST");
  std::filesystem::create_symlink(Directory() / "GONE.LOT", Directory() / "LINK.LOT");
  MakeFile("PLAIN", 0644);
  const std::string cases[] = {
      PathOf("WHEEL.LST"),        // a directory
      PathOf("ABSENT.LOT"),       // nothing of that name
      PathOf("LINK.LOT"),         // a link to nothing
      PathOf("NODIR/LOTTO.SET"),  // a missing directory on the way
      PathOf("PLAIN/LOTTO.SET"),  // a file used as a directory
      Directory().string(),       // the directory itself
  };
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(FileExists(ShortText(path)));
  }
}

TEST_F(FileExistsTest, ALinkToAFileExists) {
  const std::string target = MakeFile("DEFAULT.LOT", 0644);
  std::filesystem::create_symlink(target, Directory() / "LINK.LOT");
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
  EXPECT_TRUE(FileExists(ShortText("LOTTO.DEF")));
  EXPECT_FALSE(FileExists(ShortText("LOTTO.LST")));
}

}  // namespace
