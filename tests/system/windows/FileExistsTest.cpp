// FileExists against real files in a fresh directory: only a file that opens for reading
// counts; a directory and every error are false; a read-only file and one another program holds
// open exist.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ScratchDirectoryTest.h"
#include "system/FileExists.h"

namespace {

class FileExistsTest : public ScratchDirectoryTest {
 protected:
  std::string PathOf(const std::string& name) const { return (Directory() / name).string(); }
  std::string MakeFile(const std::string& name) const {
    std::string path = PathOf(name);
    std::ofstream(path, std::ios::binary) << "DEFAULT\r\n";
    return path;
  }
};

TEST_F(FileExistsTest, FilesThatOpenForReadingExist) {
  const std::string readOnly = MakeFile("LOTTO.SET");
  EXPECT_TRUE(::SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  MakeFile("LOTTO.DEF");
  const std::string held = MakeFile("LOTTO.LST");
  // Another program writing it, sharing it for reading.
  const HANDLE holder = ::CreateFileA(held.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const std::string cases[] = {
      readOnly,     // read-only: reading is all that is asked
      "LOTTO.DEF",  // a relative name, taken in the current directory
      held,         // open in another program that lets it be read
  };
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(FileExists(ShortText(name)));
  }
  ::CloseHandle(holder);
  EXPECT_TRUE(::SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL));
}

TEST_F(FileExistsTest, NamesThatOpenNoFileAreAbsent) {
  std::filesystem::create_directory(Directory() / "WHEEL.LST");
  const std::string plain = MakeFile("PLAIN");
  const std::string cases[] = {
      "",                          // the empty name
      PathOf("WHEEL.LST"),         // a directory
      PathOf("ABSENT.LOT"),        // nothing of that name
      PathOf("NODIR\\LOTTO.SET"),  // a missing directory on the way
      plain + "\\LOTTO.SET",       // a file used as a directory
      Directory().string(),        // the directory itself
  };
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(FileExists(ShortText(name)));
  }
  EXPECT_FALSE(FileExists(ShortText(plain + std::string(1, '\0') + "X")))
      << "a zero byte would name another file";
}

TEST_F(FileExistsTest, LeavesTheFileFreeForEveryoneElse) {
  const std::string path = MakeFile("LOTTO.SET");
  ASSERT_TRUE(FileExists(ShortText(path)));
  // Nothing is left open: the file opens without sharing and can be removed.
  const HANDLE alone = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(alone, INVALID_HANDLE_VALUE);
  ::CloseHandle(alone);
  EXPECT_TRUE(::DeleteFileA(path.c_str()));
}

}  // namespace
