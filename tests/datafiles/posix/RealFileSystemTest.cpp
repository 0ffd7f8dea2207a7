// The run on real file systems that fail the way disks do: a full tmpfs, a read-only remount, and
// a directory an unprivileged user cannot write. They need root (to mount and to change user)
// and report themselves skipped without it.
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "DataFileSets.h"
#include "datafiles/DataFiles.h"
#include "datafiles/FileFailure.h"
#include "support/ScratchDirectoryTest.h"

namespace {

// The code CreateDataFiles ends with: 0 after success.
int RunCode() {
  try {
    CreateDataFiles();
  } catch (const FileFailure& failure) {
    return failure.code;
  }
  return 0;
}

// The scratch directory with a small tmpfs mounted on it.
class MountedTest : public ScratchDirectoryTest {
 protected:
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    if (::mount("lotto-test", Directory().c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    mounted_ = true;
    // The working directory is still the one under the mount.
    ASSERT_EQ(::chdir(Directory().c_str()), 0);
  }

  void TearDown() override {
    if (mounted_) {
      (void)::chdir("/");
      EXPECT_EQ(::umount2(Directory().c_str(), MNT_DETACH), 0) << std::strerror(errno);
    }
    ScratchDirectoryTest::TearDown();
  }

  // Writes into FILLER until the file system takes nothing more.
  static void FillUp() {
    std::FILE* filler = std::fopen("FILLER", "wb");
    ASSERT_NE(filler, nullptr);
    const std::string block(4096, 'F');
    std::setvbuf(filler, nullptr, _IONBF, 0);
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
    }
    // The last, partial page.
    while (std::fwrite("F", 1, 1, filler) == 1) {
    }
    std::fclose(filler);
  }

 private:
  bool mounted_ = false;
};

TEST_F(MountedTest, FullDiskStopsWith101AndKeepsEveryOldFile) {
  WriteFiles(OldFiles());
  FillUp();
  const FileContents before = ReadAll();
  PrepareRun(49, 6);
  EXPECT_EQ(RunCode(), 101);
  EXPECT_EQ(ReadAll(), before);
}

TEST_F(MountedTest, ReadOnlyFileSystemStopsWith150AndChangesNothing) {
  WriteFiles(OldFiles());
  ASSERT_EQ(::mount(nullptr, Directory().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);
  PrepareRun(49, 6);
  EXPECT_EQ(RunCode(), 150);
  EXPECT_EQ(ReadAll(), OldFiles());
}

TEST_F(MountedTest, RoomForTheNewFilesIsEnoughAfterAFailedRun) {
  // A failed run frees what its temporaries took, so a second run after making room succeeds.
  WriteFiles(OldFiles());
  FillUp();
  PrepareRun(49, 6);
  ASSERT_EQ(RunCode(), 101);
  ASSERT_EQ(::unlink("FILLER"), 0);
  const FileContents expected = ExpectedNewFiles(49, 6);
  PrepareRun(49, 6);
  EXPECT_EQ(RunCode(), 0);
  EXPECT_EQ(ReadAll(), expected);
}

using UnprivilegedTest = ScratchDirectoryTest;

TEST_F(UnprivilegedTest, DirectoryTheUserCannotWriteStopsWith5) {
  if (::geteuid() != 0) GTEST_SKIP() << "changing to another user needs root";
  WriteFiles(OldFiles());
  // Readable and searchable for everyone, writable only by its owner, root.
  ASSERT_EQ(::chmod(Directory().c_str(), 0755), 0);
  for (const auto& [name, contents] : OldFiles()) ASSERT_EQ(::chmod(name.c_str(), 0666), 0);
  PrepareRun(49, 6);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      ::_exit(200);
    }
    ::_exit(RunCode());
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 200) << "could not become nobody";
  EXPECT_EQ(WEXITSTATUS(status), 5);
  FileContents expected = OldFiles();
  EXPECT_EQ(ReadAll(), expected);
}

}  // namespace
