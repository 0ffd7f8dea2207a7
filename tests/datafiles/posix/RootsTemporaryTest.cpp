// What root's recovery takes for a temporary of its own record, on a real directory: a root run
// gives a temporary the owner and permission bits of the data file it replaces, so a temporary of
// another owner counts as the run's only with both the data file's owner and its very bits. One
// with the owner but other bits is foreign: left alone with a notice, never renamed into place nor
// removed, and the set goes back to the old one. Root only (to give files away).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DataFileSets.h"
#include "datafiles/CommitJournal.h"
#include "datafiles/CommitRecord.h"
#include "datafiles/FilePort.h"
#include "support/ScratchDirectoryTest.h"

namespace {

constexpr uid_t kOwner = 4321;
constexpr const char* kData = "TICKET1.LOT";
constexpr const char* kTemporary = ".lotto-setup-tmp.TICKET1.LOT.55";
constexpr const char* kBackup = ".lotto-setup-old.TICKET1.LOT.55";
constexpr const char* kRecord = ".lotto-setup-commit";
constexpr const char* kNewBytes = " 1  2  3  4  5  6\r\n";

struct stat StatusOf(const std::string& name) {
  struct stat status {};
  EXPECT_EQ(::lstat(name.c_str(), &status), 0) << name;
  return status;
}

FileIdentity IdentityOf(const std::string& name) {
  const struct stat status = StatusOf(name);
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

struct Row {
  const char* name;
  mode_t temporaryBits;
  bool own;  // taken for the run's own, and put in place
};

// Shown in test listings as its name rather than as raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

class RootsTemporary : public ScratchDirectoryTest, public ::testing::WithParamInterface<Row> {};

// Root's run stopped before its renames, over another user's TICKET1.LOT (0640): its record,
// the backup (a hard link), and the temporary, of the data file's owner with the row's bits.
TEST_P(RootsTemporary, IsTheRunsOwnOnlyWithTheDataFilesOwnerAndBits) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another owner needs root";
  const Row& row = GetParam();
  const std::string old = OldFiles().at(kData);
  WriteFile(kData, old);
  ASSERT_EQ(::chown(kData, kOwner, kOwner), 0);
  ASSERT_EQ(::chmod(kData, 0640), 0);
  ASSERT_EQ(::link(kData, kBackup), 0);
  WriteFile(kTemporary, kNewBytes);
  ASSERT_EQ(::chown(kTemporary, kOwner, kOwner), 0);
  ASSERT_EQ(::chmod(kTemporary, row.temporaryBits), 0);
  RecordedFile recorded;
  recorded.file = DataFile::kTickets1;
  recorded.temporary = kTemporary;
  recorded.temporaryIdentity = IdentityOf(kTemporary);
  recorded.newChecksum = ContentChecksum(kNewBytes);
  recorded.backup = kBackup;
  recorded.oldIdentity = IdentityOf(kData);
  WriteFile(kRecord, FormatCommitRecord({{recorded}}));
  ASSERT_EQ(::chmod(kRecord, 0644), 0);
  const ino_t temporaryInode = StatusOf(kTemporary).st_ino;

  FilePort& port = PlatformFilePort();
  std::unique_ptr<PortDirectory> directory;
  ASSERT_FALSE(port.OpenDirectory(directory).Failed());
  CommitJournal journal(port, *directory, "1");
  std::vector<std::string> names;
  bool listed = false;
  ASSERT_FALSE(directory->ListNames(names, listed).Failed());
  ::testing::internal::CaptureStderr();
  const bool acted = journal.Recover(&names);
  const std::string notices = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(acted);

  // Either way the record is done with, and the backup with it.
  FileContents expected;
  if (row.own) {
    expected[kData] = kNewBytes;
    EXPECT_EQ(StatusOf(kData).st_ino, temporaryInode);
    EXPECT_EQ(notices, "");
  } else {
    expected[kData] = old;
    expected[kTemporary] = kNewBytes;
    const struct stat temporary = StatusOf(kTemporary);
    EXPECT_EQ(temporary.st_ino, temporaryInode);
    EXPECT_EQ(temporary.st_uid, kOwner);
    EXPECT_EQ(temporary.st_mode & 07777, row.temporaryBits);
    EXPECT_EQ(notices, std::string("lotto-setup: left alone: ") + kTemporary +
                           " is not a file this user's runs made\n");
  }
  EXPECT_EQ(ReadAll(), expected);
}

INSTANTIATE_TEST_SUITE_P(Bits, RootsTemporary,
                         ::testing::Values(Row{"TheDataFilesBits", 0640, true},
                                           Row{"OtherBits", 0644, false}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
