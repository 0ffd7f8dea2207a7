// The program over a file system mounted read-only (a small tmpfs, remounted so), as root: the
// run stops with 150 at its first look, which asks the file system itself (statvfs), before it
// takes up anything an earlier run left (a record, a leftover are there). Without that look the
// run is stopped all the same, but by the check of the first data file's name, which takes the
// file system's refusal for a read-only file (5), or, with no data file there, by the first
// change it tries.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "GoldenFiles.h"
#include "ProcessRun.h"
#include "support/ScratchDirectory.h"
#include "support/WholeFile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kReadOnlyDisk = 150;

std::map<std::string, std::string> Listing(const std::string& directory) {
  std::map<std::string, std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names[entry.path().filename().string()] = WholeFile(entry.path());
  }
  return names;
}

class ReadOnlyMount : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    if (::mount("lotto-test", scratch_.String().c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    mounted_ = true;
  }

  void TearDown() override {
    if (mounted_) {
      EXPECT_EQ(::umount2(scratch_.String().c_str(), MNT_DETACH), 0) << std::strerror(errno);
    }
  }

  ScratchDirectory scratch_{"read-only-mount"};
  bool mounted_ = false;
};

TEST_F(ReadOnlyMount, ARunStopsWith150BeforeAnythingElseAndNamesTheFileSystem) {
  const std::string work = scratch_.String();
  fs::copy(golden::Directory("five-picks"), work);
  // What a run would otherwise take up first: a record cut off while it was written, and the
  // leftover temporary of a run that was killed.
  std::ofstream(work + "/.lotto-setup-commit") << "lotto-setup commit 2\n";
  std::ofstream(work + "/.lotto-setup-tmp.TICKET1.LOT.1") << "LEFT OVER\n";
  fs::permissions(work + "/.lotto-setup-commit", fs::perms(0644));
  ASSERT_EQ(::mount(nullptr, work.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);
  const std::map<std::string, std::string> before = Listing(work);

  ProcessOptions options;
  options.directory = work;
  options.withoutTerminal = true;
  std::vector<std::string> argv = {LOTTO_SETUP_PATH};
  argv.insert(argv.end(), golden::kSixPicks.begin(), golden::kSixPicks.end());
  const ProcessResult run = RunProcess(argv, options);
  EXPECT_EQ(run.exitStatus, kReadOnlyDisk) << run.err;
  EXPECT_EQ(run.err,
            "lotto-setup: cannot examine the current directory: the file system is read-only "
            "(runtime error 150)\n");
  EXPECT_EQ(Listing(work), before);
}

}  // namespace
