// The run on real file systems that fail the way disks do (a full tmpfs, a read-only remount),
// and as users who may do less than root: a directory they may not write, a file they may not
// write, a group's file they may, a directory they may not list. They need root (to mount and to
// change user) and report themselves skipped without it.
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "DataFileSets.h"
#include "datafiles/DataFiles.h"
#include "datafiles/FileFailure.h"
#include "support/ScratchDirectoryTest.h"
#include "system/posix/LinuxCalls.h"

namespace {

// The code CreateDataFiles ends with: 0 after success.
int RunCode() {
  try {
    CreateDataFiles(gLotterySettings);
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

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
// A group nobody is in but the one a test puts the user in.
constexpr gid_t kSharedGroup = 4242;
constexpr int kCouldNotBecomeTheUser = 200;

// RunCode() as `user` in the group `group` and, where given, the supplementary `member`; the
// code, or kCouldNotBecomeTheUser.
int RunCodeAs(uid_t user, gid_t group, std::optional<gid_t> member = std::nullopt) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const gid_t groups[] = {member.value_or(group)};
    if (::setgroups(member ? 1 : 0, groups) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0) {
      ::_exit(kCouldNotBecomeTheUser);
    }
    ::_exit(RunCode());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

struct stat StatusOf(const std::string& name) {
  struct stat status {};
  EXPECT_EQ(::lstat(name.c_str(), &status), 0) << name;
  return status;
}

class UnprivilegedTest : public ScratchDirectoryTest {
 protected:
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "changing to another user needs root";
  }
};

TEST_F(UnprivilegedTest, DirectoryTheUserCannotWriteStopsWith5) {
  WriteFiles(OldFiles());
  // Readable and searchable for everyone, writable only by its owner, root.
  ASSERT_EQ(::chmod(Directory().c_str(), 0755), 0);
  for (const auto& [name, contents] : OldFiles()) ASSERT_EQ(::chmod(name.c_str(), 0666), 0);
  PrepareRun(49, 6);
  EXPECT_EQ(RunCodeAs(kNobody, kNoGroup), 5);
  EXPECT_EQ(ReadAll(), OldFiles());
}

TEST_F(UnprivilegedTest, AFileTheUserMayNotWriteIsRefusedWhoeverOwnsTheDirectory) {
  WriteFiles(OldFiles());
  ASSERT_EQ(::chmod(Directory().c_str(), 0777), 0);
  for (const auto& [name, contents] : OldFiles()) ASSERT_EQ(::chmod(name.c_str(), 0666), 0);
  // Root's, readable by all, writable by root alone: the rename could replace it, and its
  // owner would then be the user.
  ASSERT_EQ(::chmod("TICKET1.LOT", 0644), 0);
  PrepareRun(49, 6);
  EXPECT_EQ(RunCodeAs(kNobody, kNoGroup), 5);
  EXPECT_EQ(ReadAll(), OldFiles());
}

TEST_F(UnprivilegedTest, AGroupWritableFileOfAnotherOwnerIsWritableForAGroupMember) {
  WriteFiles(OldFiles());
  ASSERT_EQ(::chmod(Directory().c_str(), 0777), 0);
  for (const auto& [name, contents] : OldFiles()) {
    // Its owner may only read it; its group may write it.
    ASSERT_EQ(::chown(name.c_str(), 0, kSharedGroup), 0);
    ASSERT_EQ(::chmod(name.c_str(), 0464), 0);
  }
  const FileContents expected = ExpectedNewFiles(49, 6);
  PrepareRun(49, 6);
  EXPECT_EQ(RunCodeAs(kNobody, kNoGroup, kSharedGroup), 0);
  EXPECT_EQ(ReadAll(), expected);
  EXPECT_EQ(StatusOf("LOTTO.SET").st_mode & 07777, 0464U);
}

TEST_F(UnprivilegedTest, ADirectoryTheUserMayWriteAndSearchButNotReadGetsItsFiles) {
  if (!LinuxCallsInUse()) {
    GTEST_SKIP() << "built with POSIX's calls alone, which open such a directory only where the "
                    "system has O_SEARCH";
  }
  WriteFiles(OldFiles());
  for (const auto& [name, contents] : OldFiles()) ASSERT_EQ(::chmod(name.c_str(), 0666), 0);
  WriteFile(".lotto-setup-tmp.TICKET1.LOT.99", "STALE");
  ASSERT_EQ(::chmod(Directory().c_str(), 0333), 0);
  const FileContents fresh = ExpectedNewFiles(49, 6);
  PrepareRun(49, 6);
  EXPECT_EQ(RunCodeAs(kNobody, kNoGroup), 0);
  FileContents expected = fresh;
  // The earlier run's leftover cannot be found without a listing, and stays.
  expected[".lotto-setup-tmp.TICKET1.LOT.99"] = "STALE";
  EXPECT_EQ(ReadAll(), expected);
}

TEST_F(UnprivilegedTest, AsRootAReplacedFileKeepsItsOwnerAndGroup) {
  WriteFiles(OldFiles());
  ASSERT_EQ(::chown("LOTTO.SET", kNobody, kSharedGroup), 0);
  ASSERT_EQ(::chmod("LOTTO.SET", 0640), 0);
  PrepareRun(49, 6);
  EXPECT_EQ(RunCode(), 0);
  const struct stat replaced = StatusOf("LOTTO.SET");
  EXPECT_EQ(replaced.st_uid, kNobody);
  EXPECT_EQ(replaced.st_gid, kSharedGroup);
  EXPECT_EQ(replaced.st_mode & 07777, 0640U);
  EXPECT_EQ(ReadFile("LOTTO.SET"), "NEW YORK\r\n49\r\n6\r\nY\r\n3\r\n");
  // A file of root's own stays root's.
  EXPECT_EQ(StatusOf("LOTTO.DEF").st_uid, 0U);
}

}  // namespace
