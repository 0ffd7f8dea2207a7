// The recovery of a commit that a failed run left, in a directory other users write too. A run
// finishes an earlier run's record only under the directory's lock and only after it has
// checked every data file; it acts on a name only while the name still holds what the record
// says was there, so a record that another user's newer set has overtaken is dropped (with a
// notice saying so) and removes nothing but its own temporaries and backups, and a file planted
// under a name the record lists is never moved onto a data file. Another user's record is left
// alone.
//
// Each sequence starts from a run that failed partway through its commit (its renames refused
// through strace), then goes on with real runs of the users, each with answers and a seed, so
// that every set is known byte for byte. A run given no room to write (ulimit -f 0) stops right
// after the recovery, and so shows what the recovery alone did.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "DirectoryState.h"
#include "OldFileSet.h"
#include "SharedDirectory.h"
#include "support/WholeFile.h"
#include "system/posix/LinuxCalls.h"

namespace {

namespace fs = std::filesystem;
namespace ds = directorystate;

// Rounds of two runs of one user started together over the same record.
constexpr int kDoubleRecoveryRounds = 8;
constexpr const char* kOldLockFile = ".lotto-setup-lock";

class SharedDirectoryRecovery : public SharedDirectoryTest {
 protected:
  // `user` writes `old` where there is one, then `failed` fails partway through its commit as
  // `injections` make it and leaves what the next run is to finish. Its trace into `trace`.
  void LeaveRecord(const TestUser& user, const KnownSet* old, const KnownSet& failed,
                   const std::vector<std::string>& injections,
                   const std::string& trace = "/dev/null") {
    if (old != nullptr) {
      const ProcessResult written = Run(user, *old);
      ASSERT_EQ(written.exitStatus, 0) << written.err;
    }
    const ProcessResult result = RunInjected(user, failed, injections, trace);
    ASSERT_NE(result.exitStatus, 0);
    ASSERT_NE(result.err.find("run lotto-setup again"), std::string::npos)
        << "the run was to leave its commit for the next one: " << result.err;
    ASSERT_FALSE(Leftovers().empty());
    // The lock is the directory's: no run makes a lock file, so none is left even by a run
    // that could remove nothing. One left here would keep every other user out for good; it
    // is cleared so that the sequence still shows what the recovery does.
    const std::string lock = work_ + "/" + kOldLockFile;
    EXPECT_FALSE(fs::exists(fs::symlink_status(lock))) << "the failed run left a lock file";
    fs::remove(lock);
  }
};

// alice's run failed and left its record, which bob's next run left alone as he wrote a whole
// set over it all. Her next run finds the record overtaken: it drops it, removes none of bob's
// files and leaves his set as it is, file for file; the run after writes hers. Whatever the
// record says: one that rolls forward (three of her files were in place), or a rollback of a
// first run that says of every file that there was no old one ("no old file" never removes what
// stands under the name).
TEST_F(SharedDirectoryRecovery, ARecordOvertakenByAnotherUsersSetIsDroppedAndTheirSetStays) {
  struct Row {
    const char* name;
    const KnownSet* before;  // alice's set before her failed run, or none
    const std::vector<std::string>& fault;
  };
  const Row rows[] = {
      {"a record that rolls forward", &kAliceOld, kRenamesRefusedFromTheFourth},
      {"a first run's rollback", nullptr, kFourthRenameRefusedNothingRemoved},
  };
  MakeGroupDirectory();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Empty();
    LeaveRecord(Alice(), row.before, kAliceFailed, row.fault);
    if (HasFatalFailure()) return;
    const ProcessResult bobs = Run(Bob(), kBobsSet);
    ASSERT_EQ(bobs.exitStatus, 0) << bobs.err;
    EXPECT_NE(bobs.err.find("left alone"), std::string::npos) << bobs.err;
    ASSERT_TRUE(HoldsSet(kBobsSet));
    const auto bobsFiles = DataFileIdentities();

    const ProcessResult recovered = Run(Alice(), kAliceNew, RunLimit::kNoRoomToWrite);
    EXPECT_EQ(recovered.exitStatus, kExitFileTooLarge) << recovered.err;
    EXPECT_NE(recovered.err.find("dropped"), std::string::npos) << recovered.err;
    EXPECT_TRUE(HoldsSet(kBobsSet));
    EXPECT_TRUE(SameDataFiles(bobsFiles));
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});

    const ProcessResult next = Run(Alice(), kAliceNew);
    EXPECT_EQ(next.exitStatus, 0) << next.err;
    EXPECT_TRUE(HoldsSet(kAliceNew));
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
}

// Two of alice's runs started together over her record, beside a lock file that an earlier
// version's run of bob's left: one of them finishes the record while the other waits, so the
// set is wholly the old one or wholly the failed run's, never some of each.
TEST_F(SharedDirectoryRecovery, TwoRunsOverOneRecordAtOnceLeaveOneWholeSet) {
  MakeGroupDirectory();
  for (int round = 0; round < kDoubleRecoveryRounds && !HasFailure(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Empty();
    LeaveRecord(Alice(), &kAliceOld, kAliceFailed, kRenamesRefusedFromTheFourth);
    if (HasFatalFailure()) return;
    ASSERT_EQ(Shell(Bob(), std::string(": > ") + kOldLockFile).exitStatus, 0);
    const ds::Entry bobsLock = ds::EntryOf(work_ + "/" + kOldLockFile);

    const auto one = Start(Alice(), kAliceNew, RunLimit::kNoRoomToWrite);
    const auto other = Start(Alice(), kAliceOther, RunLimit::kNoRoomToWrite);
    const ProcessResult oneResult = one->Wait();
    const ProcessResult otherResult = other->Wait();
    EXPECT_EQ(oneResult.exitStatus, kExitFileTooLarge) << oneResult.err;
    EXPECT_EQ(otherResult.exitStatus, kExitFileTooLarge) << otherResult.err;
    EXPECT_TRUE(HoldsOneOf({&kAliceOld, &kAliceFailed}));
    EXPECT_EQ(Leftovers(), std::vector<std::string>{kOldLockFile});
    EXPECT_TRUE(ds::EntryOf(work_ + "/" + kOldLockFile) == bobsLock) << "bob's lock file changed";
  }
}

// What may stop a run at its checks: each a data file of bob's newer set (or the directory it
// is in) that alice may not replace.
enum class Obstacle {
  kReadOnly,     // bob's file, mode 444
  kImmutable,    // marked immutable (chattr +i)
  kAppendOnly,   // marked append-only (chattr +a)
  kStickyOther,  // bob's file, the directory made sticky
  kDirectory,    // a directory of the data file's name
  kMountedOn,    // a file bound over it
};

struct ObstacleRow {
  const char* name;
  Obstacle obstacle;
  const char* file;  // the data file it is at
};

void PrintTo(const ObstacleRow& row, std::ostream* out) {
  *out << row.name;
}

class ChecksFirst : public SharedDirectoryRecovery,
                    public ::testing::WithParamInterface<ObstacleRow> {
 protected:
  void PlaceObstacle() {
    const ObstacleRow& row = GetParam();
    const std::string name = ShellQuoted(row.file);
    switch (row.obstacle) {
      case Obstacle::kReadOnly:
        ASSERT_EQ(Shell(Bob(), "chmod 444 " + name).exitStatus, 0);
        break;
      case Obstacle::kImmutable:
        MarkFile(row.file, FS_IMMUTABLE_FL);
        break;
      case Obstacle::kAppendOnly:
        MarkFile(row.file, FS_APPEND_FL);
        break;
      case Obstacle::kStickyOther:
        ASSERT_EQ(::chmod(work_.c_str(), 03775), 0);
        break;
      case Obstacle::kDirectory:
        ASSERT_EQ(Shell(Bob(), "rm " + name + " && mkdir " + name).exitStatus, 0);
        break;
      case Obstacle::kMountedOn:
        BindOver(row.file);
        break;
    }
  }
};

// alice's record is left; bob has written his newer set, one file of which alice may not
// replace. Her run stops with 5 before it finishes anything: every name, inode and byte in the
// directory, her record and its files among them, is as it was.
TEST_P(ChecksFirst, ARunStoppedByACheckChangesNothingNotEvenAnEarlierRecord) {
  // The rename finds it then, once the record is taken up.
  if (!LinuxCallsInUse() && GetParam().obstacle == Obstacle::kAppendOnly) {
    GTEST_SKIP() << "built with POSIX's calls alone, which tell an append-only file only where "
                    "struct stat has st_flags";
  }
  MakeGroupDirectory();
  LeaveRecord(Alice(), &kAliceOld, kAliceFailed, kRenamesRefusedFromTheFourth);
  if (HasFatalFailure()) return;
  const ProcessResult bobs = Run(Bob(), kBobsSet);
  ASSERT_EQ(bobs.exitStatus, 0) << bobs.err;
  PlaceObstacle();
  if (IsSkipped() || HasFatalFailure()) return;
  const ds::State before = ds::StateOf(work_);

  const ProcessResult refused = Run(Alice(), kAliceNew);
  EXPECT_EQ(refused.exitStatus, kExitAccessDenied) << refused.err;
  EXPECT_NE(refused.err.find(GetParam().file), std::string::npos) << refused.err;
  EXPECT_TRUE(ds::Unchanged(before, ds::StateOf(work_)));
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, ChecksFirst,
    ::testing::Values(ObstacleRow{"ReadOnlyFile", Obstacle::kReadOnly, "LOTTO.SET"},
                      ObstacleRow{"ImmutableFile", Obstacle::kImmutable, "WHEEL.LST"},
                      ObstacleRow{"AppendOnlyFile", Obstacle::kAppendOnly, "TICKET1.LOT"},
                      ObstacleRow{"AnotherUsersFileInAStickyDirectory", Obstacle::kStickyOther,
                                  "LOTTO.SET"},
                      ObstacleRow{"DirectoryOfTheName", Obstacle::kDirectory, "TICKET2.LOT"},
                      ObstacleRow{"FileMountedOn", Obstacle::kMountedOn, "LOTTO.LST"}),
    [](const auto& row) { return std::string(row.param.name); });

// The backup of the first data file that the run traced into `trace` made (a name of that
// pattern the trace shows) and that is gone from `directory` again: one it put back over its data
// file. Empty when there is none.
std::string FirstBackupPutBack(const std::string& trace, const std::string& directory) {
  const std::string text = WholeFile(trace);
  for (const std::string& file : oldfileset::DataFileNamesInOrder()) {
    std::string prefix = ".lotto-setup-old.";
    prefix += file;
    const std::regex backup(std::regex_replace(prefix, std::regex(R"(\.)"), R"(\.)") +
                            R"(\.[0-9]+)");
    std::smatch match;
    if (std::regex_search(text, match, backup) &&
        !fs::exists(fs::symlink_status(directory + "/" + match.str()))) {
      return match.str();
    }
  }
  return "";
}

// Root's run in a sticky directory everyone may write failed, and its rollback stopped after
// some backups went back: root's rollback record still lists their names, free again. mallory
// plants under one of them a hard link to a file of root's that only root may read. Neither the
// recovery nor the run after it ever makes a data file that file.
TEST_F(SharedDirectoryRecovery, AHardLinkPlantedUnderABackupNameIsNeverMovedOntoADataFile) {
  MakeStickyDirectory();
  AllowHardLinksToOthersFiles();
  if (IsSkipped()) return;
  RestoreHardLinks();
  const std::string secret = base_ + "/secret";
  ASSERT_EQ(
      Shell(Root(), "umask 077; printf 'ROOT ONLY\\r\\n' > " + ShellQuoted(secret)).exitStatus, 0);
  const std::string trace = base_ + "/trace";
  LeaveRecord(Root(), &kRootOld, kRootFailed, kFourthRenameRefusedNothingRemoved, trace);
  if (HasFatalFailure()) return;
  const std::string putBack = FirstBackupPutBack(trace, work_);
  ASSERT_NE(putBack, "") << "no backup went back before the rollback stopped:\n"
                         << WholeFile(trace);

  // One link, so that the file has two names, as a backup beside its data file has.
  AllowHardLinksToOthersFiles();
  const ProcessResult linked =
      Shell(Mallory(), "ln " + ShellQuoted(secret) + " " + ShellQuoted(putBack));
  RestoreHardLinks();
  ASSERT_EQ(linked.exitStatus, 0) << linked.err;
  const ds::Entry secretBefore = ds::EntryOf(secret);

  for (const RunLimit limit : {RunLimit::kNoRoomToWrite, RunLimit::kNone}) {
    const bool recoveryAlone = limit == RunLimit::kNoRoomToWrite;
    SCOPED_TRACE(recoveryAlone ? "the recovery" : "the run after it");
    const ProcessResult result = Run(Root(), kRootNew, limit);
    EXPECT_EQ(result.exitStatus, recoveryAlone ? kExitFileTooLarge : 0) << result.err;
    for (const auto& [name, identity] : DataFileIdentities()) {
      EXPECT_NE(identity.first, secretBefore.inode) << name << " is the planted link";
    }
    if (recoveryAlone) {
      EXPECT_TRUE(HoldsOneOf({&kRootOld, &kRootFailed}));
    } else {
      EXPECT_TRUE(HoldsSet(kRootNew));
    }
    const ds::Entry secretNow = ds::EntryOf(secret);
    EXPECT_EQ(secretNow.contents, secretBefore.contents);
    EXPECT_EQ(secretNow.mode, secretBefore.mode);
    EXPECT_EQ(secretNow.owner, secretBefore.owner);
  }
}

}  // namespace
