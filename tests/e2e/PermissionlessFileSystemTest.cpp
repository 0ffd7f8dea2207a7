// Runs on a FAT file system through FUSE (fusefat), which keeps no owners or permission bits and
// refuses fchmod and fchown: every run after the first replaces files whose bits it cannot carry
// over, and must succeed all the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "OldFileSet.h"
#include "ProcessRun.h"
#include "support/WholeFile.h"

namespace {

namespace fs = std::filesystem;

// Asks a shell because "command -v" is a shell builtin; it exits with 0 only when the name
// resolves. The name goes into the script unquoted, so pass plain program names.
bool OnPath(const std::string& program) {
  return RunProcess({"sh", "-c", "command -v " + program}).exitStatus == 0;
}

class PermissionlessFileSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "no FUSE here (/dev/fuse)";
    for (const char* program : {"fusefat", "mkfs.vfat", "fusermount"}) {
      // A skip returns from SetUp and the test body is not run, but TearDown still is; here base_
      // is empty and mounted_ false, so it does nothing.
      if (!OnPath(program)) GTEST_SKIP() << program << " is not installed";
    }
    // A writable array, since mkdtemp replaces the X's in place.
    char base[] = "/tmp/lotto-fat-XXXXXX";
    ASSERT_NE(::mkdtemp(base), nullptr);
    base_ = base;
    mount_ = base_ + "/mnt";
    fs::create_directory(mount_);
    const std::string image = base_ + "/image";
    ASSERT_EQ(RunProcess({"truncate", "-s", "8M", image}).exitStatus, 0);
    ASSERT_EQ(RunProcess({"mkfs.vfat", image}).exitStatus, 0);
    const ProcessResult mounted = RunProcess({"fusefat", "-o", "rw+", image, mount_});
    if (mounted.exitStatus != 0) GTEST_SKIP() << "fusefat cannot mount here: " << mounted.err;
    // Set only once the mount has succeeded, so that TearDown never unmounts what was not mounted.
    mounted_ = true;
  }

  void TearDown() override {
    // Unmounting comes before the removal, which would otherwise descend into the mounted file
    // system and fail on the busy mount point.
    if (mounted_) (void)RunProcess({"fusermount", "-u", mount_});
    if (!base_.empty()) {
      std::error_code ignored;
      fs::remove_all(base_, ignored);
    }
  }

  std::string base_;
  std::string mount_;
  bool mounted_ = false;
};

TEST_F(PermissionlessFileSystem, ThreeRunsInARowSucceed) {
  // The mount outlives each pass, so runs 2 and 3 meet the files the run before them left.
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ProcessOptions options;
    options.withoutTerminal = true;
    options.hangGuardSeconds = 30;
    std::vector<std::string> argv = {LOTTO_SETUP_PATH, "-C", mount_};
    const std::vector<std::string> answers =
        questiontable::AnswerOptions(questiontable::kNewYorkSet);
    argv.insert(argv.end(), answers.begin(), answers.end());
    const ProcessResult result = RunProcess(argv, options);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // Even a warning about bits that could not be kept would fail here, although the exit status
    // is 0.
    EXPECT_EQ(result.err, "");
    for (const std::string& name : oldfileset::DataFileNamesInOrder()) {
      EXPECT_TRUE(oldfileset::IsNewContents(name, WholeFile(mount_ + "/" + name))) << name;
    }
    EXPECT_EQ(oldfileset::TemporariesIn(mount_), std::vector<std::string>{});
  }
}

}  // namespace
