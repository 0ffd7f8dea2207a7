// FileExists through the POSIX file port on a real directory: a read-only file and one nobody may
// read are there, a directory and a pipe are not, a symbolic link is there whatever it points
// at, and nothing is opened (a pipe opened for reading would wait for a writer for ever).
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "datafiles/FileExists.h"
#include "datafiles/FilePort.h"
#include "support/ScratchDirectoryTest.h"

namespace {

using PosixFileExistsTest = ScratchDirectoryTest;

TEST_F(PosixFileExistsTest, AFileOrALinkIsThereWhateverItsPermissionsAndNothingElseIs) {
  struct Row {
    const char* what;
    std::function<void()> make;  // makes "NAME", or nothing
    const char* name;
    bool exists;
  };
  const Row rows[] = {
      {"the empty name", [] {}, "", false},
      {"a name that holds nothing", [] {}, "NAME", false},
      {"an ordinary file", [] { WriteFile("NAME", "OLD\r\n"); }, "NAME", true},
      {"a read-only file",
       [] {
         WriteFile("NAME", "OLD\r\n");
         ASSERT_EQ(::chmod("NAME", 0444), 0);
       },
       "NAME", true},
      {"a file nobody may read or write",
       [] {
         WriteFile("NAME", "OLD\r\n");
         ASSERT_EQ(::chmod("NAME", 0000), 0);
       },
       "NAME", true},
      {"a symbolic link that points nowhere", [] { ASSERT_EQ(::symlink("GONE", "NAME"), 0); },
       "NAME", true},
      {"a symbolic link to a directory",
       [] {
         ASSERT_EQ(::mkdir("FOLDER", 0755), 0);
         ASSERT_EQ(::symlink("FOLDER", "NAME"), 0);
       },
       "NAME", true},
      {"a directory", [] { ASSERT_EQ(::mkdir("NAME", 0755), 0); }, "NAME", false},
      {"a pipe", [] { ASSERT_EQ(::mkfifo("NAME", 0644), 0); }, "NAME", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Empty();
    row.make();
    std::unique_ptr<PortDirectory> directory;
    ASSERT_FALSE(PlatformFilePort().OpenDirectory(directory).Failed());
    EXPECT_EQ(FileExists(*directory, row.name), row.exists);
  }
}

}  // namespace
