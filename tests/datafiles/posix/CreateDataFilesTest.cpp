// CreateDataFiles on a real directory: the whole set byte for byte, the order the files go into
// place, what is kept of old files, and the refusals that leave everything as it was.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DataFileSets.h"
#include "ScriptedFileCalls.h"
#include "datafiles/DataFiles.h"
#include "datafiles/FileFailure.h"
#include "datafiles/FilePort.h"
#include "datafiles/LotterySettings.h"
#include "datafiles/RunFileNames.h"
#include "datafiles/StagedFileSet.h"
#include "datafiles/TemporaryFileRegistry.h"
#include "support/ScratchDirectoryTest.h"

namespace {

using DataFilesTest = ScratchDirectoryTest;

// Runs CreateDataFiles in a scratch directory and judges it by what is left there and by the file
// calls it made on the way. A test usually plants old files, takes ExpectedNewFiles, calls
// PrepareRun to set gLotterySettings and the random source, runs, and compares ReadAll with what
// it expects. ExpectedNewFiles comes before PrepareRun because it changes the same global
// settings. Where order or failure matters, a ScriptedFileCalls object is alive during the run: it
// records each call, can refuse chosen ones, and can run a hook just before a call goes through.
ino_t InodeOf(const char* name) {
  struct stat status {};
  // lstat looks at the name itself, so a symbolic link answers for itself and not for its target.
  // If it fails, the zeroed status gives 0 and the expectation reports the name.
  EXPECT_EQ(::lstat(name, &status), 0) << name;
  return status.st_ino;
}

mode_t PermissionsOf(const char* name) {
  struct stat status {};
  EXPECT_EQ(::lstat(name, &status), 0) << name;
  // Drops the file type and keeps the permission bits along with set-user-ID, set-group-ID and
  // sticky.
  return status.st_mode & 07777;
}

struct Lottery {
  int numberCount;
  int pickCount;
};

TEST_F(DataFilesTest, WritesTheWholeSetByteForByte) {
  for (const auto& [numberCount, pickCount] : {Lottery{33, 5}, Lottery{49, 6}, Lottery{55, 7}}) {
    SCOPED_TRACE(pickCount);
    // Needed between rounds: six picks write a WHEEL.LST that the round of seven picks does not
    // replace, and it would turn up there as an unexpected file.
    Empty();
    const FileContents expected = ExpectedNewFiles(numberCount, pickCount);
    PrepareRun(numberCount, pickCount);
    CreateDataFiles(gLotterySettings);
    EXPECT_EQ(ReadAll(), expected);
    // Five lines of 3 * pickCount - 1 characters plus CR LF, so 80, 95 and 110 bytes for five, six
    // and seven picks.
    const std::size_t ticketSize = 5 * (3 * static_cast<std::size_t>(pickCount) + 1);
    EXPECT_EQ(ReadFile("TICKET2.LOT").size(), ticketSize);
    EXPECT_EQ(ReadFile("LOTTO.SET"), "NEW YORK\r\n" + std::to_string(numberCount) + "\r\n" +
                                         std::to_string(pickCount) + "\r\nY\r\n3\r\n");
  }
}

TEST_F(DataFilesTest, OldWheelListStaysUntouchedForFiveAndSevenPicks) {
  for (const int pickCount : {5, 7}) {
    SCOPED_TRACE(pickCount);
    Empty();
    WriteFile("WHEEL.LST", "MY OWN WHEELS\r\n");
    // Replacing a file by rename gives its name a new inode, so an equal number shows that the
    // list was not even rewritten with the same text.
    const ino_t before = InodeOf("WHEEL.LST");
    PrepareRun(40, pickCount);
    CreateDataFiles(gLotterySettings);
    EXPECT_EQ(ReadFile("WHEEL.LST"), "MY OWN WHEELS\r\n");
    EXPECT_EQ(InodeOf("WHEEL.LST"), before);
  }
}

TEST_F(DataFilesTest, ReadOnlyWheelListMattersOnlyForSixPicks) {
  WriteFile("WHEEL.LST", "KEEP\r\n");
  ASSERT_EQ(::chmod("WHEEL.LST", 0444), 0);
  PrepareRun(40, 5);
  EXPECT_NO_THROW(CreateDataFiles(gLotterySettings));

  Empty();
  WriteFile("WHEEL.LST", "KEEP\r\n");
  ASSERT_EQ(::chmod("WHEEL.LST", 0444), 0);
  PrepareRun(40, 6);
  // With six picks the wheel list belongs to the set, and one file that may not be replaced
  // refuses the whole run: no other data file may appear beside it.
  const FileFailure failure = RunExpectingFailure();
  EXPECT_EQ(failure.code, 5);
  EXPECT_EQ(failure.path, "WHEEL.LST");
  EXPECT_EQ(ReadAll(), FileContents({{"WHEEL.LST", "KEEP\r\n"}}));
}

TEST_F(DataFilesTest, FilesArePutInPlaceInWritingOrderOnceAllAreWritten) {
  WriteFiles(OldFiles());
  // Being alive is enough to put the recorder in the path of the run's file calls; nothing hands
  // it to CreateDataFiles. With no failure set it only records.
  ScriptedFileCalls recorder;
  PrepareRun(49, 6);
  CreateDataFiles(gLotterySettings);

  std::vector<std::string> created;
  std::vector<std::string> renamed;
  // Positions in the call list, like the indexes below, so that comparing two of them compares the
  // order in time.
  std::vector<std::size_t> directorySyncs;
  std::size_t lock = 0;
  std::size_t firstCreate = 0;
  std::size_t lastClose = 0;
  std::size_t lastLink = 0;
  std::size_t recordCreated = 0;
  std::size_t record = 0;
  std::size_t firstRename = 0;
  std::size_t lastRename = 0;
  std::size_t recordRemoved = 0;
  for (std::size_t i = 0; i < recorder.calls.size(); ++i) {
    const auto& [operation, name] = recorder.calls[i];
    if (operation == "lock") lock = i;
    if (operation == "create" && LooksTemporary(name)) {
      if (created.empty()) firstCreate = i;
      created.push_back(name);
    }
    if (operation == "close" && LooksTemporary(name)) lastClose = i;
    if (operation == "link") lastLink = i;
    if (operation == "create" && name == ".lotto-setup-commit") recordCreated = i;
    if (operation == "fsync" && name == ".lotto-setup-commit") record = i;
    if (operation == "rename") {
      if (renamed.empty()) firstRename = i;
      lastRename = i;
      renamed.push_back(name);
    }
    if (operation == "remove" && name == ".lotto-setup-commit") recordRemoved = i;
    if (operation == "fsync-directory") directorySyncs.push_back(i);
  }
  const std::vector<std::string> order = {"LOTTO.SET",   "LOTTO.DEF",   "LOTTO.LST", "DEFAULT.LOT",
                                          "TICKET1.LOT", "TICKET2.LOT", "WHEEL.LST"};
  // A rename is recorded under the name it puts in place. The old files are kept by hard links
  // here, so no backup shows up among the renames and the list is exactly the seven data files.
  EXPECT_EQ(renamed, order);
  ASSERT_EQ(created.size(), order.size());
  // One number of the run's own for every name, not its process's: nobody can take them early.
  const std::string number = created[0].substr(created[0].rfind('.') + 1);
  EXPECT_NE(number, std::to_string(::getpid()));
  EXPECT_GE(number.size(), 8U) << "a number of the random source's, not a small one";
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(created[i], ".lotto-setup-tmp." + order[i] + "." + number);
  }
  EXPECT_LT(lock, firstCreate);
  // Each step on the disk before the next relies on it: the temporaries and backups named before
  // the record names them, the record's name before the first rename, the renames before the
  // record goes.
  ASSERT_EQ(directorySyncs.size(), 3U);
  EXPECT_LT(lastClose, lastLink);
  EXPECT_LT(lastLink, directorySyncs[0]);
  EXPECT_LT(directorySyncs[0], recordCreated);
  EXPECT_LT(record, directorySyncs[1]);
  EXPECT_LT(directorySyncs[1], firstRename);
  EXPECT_LT(lastRename, directorySyncs[2]);
  EXPECT_LT(directorySyncs[2], recordRemoved);
  EXPECT_EQ(LeftoversIn(ReadAll()), std::vector<std::string>{});
}

TEST_F(DataFilesTest, OldLongerSettingsFileIsReplacedCompletely) {
  // Far longer than the new text: writing over it in place without cutting it off would leave a
  // tail of x behind.
  WriteFile("LOTTO.SET", "SOUTH DAKOTA AND\r\n55\r\n7\r\nN\r\n4\r\n" + std::string(500, 'x'));
  PrepareRun(49, 6);
  CreateDataFiles(gLotterySettings);
  EXPECT_EQ(ReadFile("LOTTO.SET"), "NEW YORK\r\n49\r\n6\r\nY\r\n3\r\n");
}

TEST_F(DataFilesTest, ReplacedFileKeepsItsPermissionsAndNewFilesFollowTheUmask) {
  WriteFile("LOTTO.SET", "OLD\r\n");
  ASSERT_EQ(::chmod("LOTTO.SET", 0604), 0);
  // Under this mask a mode of 0666 comes out as 0640. The old file's 0604 has a read bit for
  // others that the mask would take away, so finding it afterwards shows that the mode was carried
  // over. The mask belongs to the whole process and is put back before the checks.
  const mode_t previous = ::umask(027);
  PrepareRun(49, 6);
  CreateDataFiles(gLotterySettings);
  ::umask(previous);
  EXPECT_EQ(PermissionsOf("LOTTO.SET"), 0604U);
  EXPECT_EQ(PermissionsOf("LOTTO.DEF"), 0640U);
}

TEST_F(DataFilesTest, SymbolicLinkIsReplacedNotFollowed) {
  WriteFile("target.txt", "NOT MINE\r\n");
  ASSERT_EQ(::symlink("target.txt", "LOTTO.SET"), 0);
  PrepareRun(49, 6);
  CreateDataFiles(gLotterySettings);
  EXPECT_EQ(ReadFile("target.txt"), "NOT MINE\r\n");
  // symlink_status does not follow links, so a link still in place would be reported as a link and
  // fail here, even though its target is a regular file.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("LOTTO.SET")));
  EXPECT_EQ(ReadFile("LOTTO.SET"), "NEW YORK\r\n49\r\n6\r\nY\r\n3\r\n");
}

TEST_F(DataFilesTest, LeftoversOfACrashedRunAreRemovedAndNothingElse) {
  // Each name misses the pattern of a leftover in one part: the prefix, the data file's name or
  // the number after the last dot. Clearing up must match all three parts, or it would delete a
  // user's file.
  const FileContents unrelated = {
      {"NOTES.TXT", "mine\r\n"},
      {".lotto-setup-other", "mine\r\n"},
      {".lotto-setup-tmp.NOTES.TXT.12", "not a data file's temporary\r\n"},
      {".lotto-setup-tmp.LOTTO.SET.12x", "not a number\r\n"},
      {".lotto-setup-tmp.LOTTO.SET.", "no number\r\n"},
      {".lotto-setup-old.NOTES.TXT.1", "not a data file's backup\r\n"},
  };
  WriteFiles(unrelated);
  WriteFile(".lotto-setup-tmp.TICKET1.LOT.99999", " 1  2  3");
  WriteFile(".lotto-setup-tmp.LOTTO.SET.4711", "HALF");
  // A killed run's backup link of an old file, which no record needs.
  WriteFile(".lotto-setup-old.LOTTO.SET.4711", "OLD");
  // The name fits in all its parts, but it is a directory, and clearing up removes files only.
  std::filesystem::create_directory(".lotto-setup-tmp.WHEEL.LST.7");

  FileContents expected = ExpectedNewFiles(49, 6);
  PrepareRun(49, 6);
  CreateDataFiles(gLotterySettings);

  expected.insert(unrelated.begin(), unrelated.end());
  expected[".lotto-setup-tmp.WHEEL.LST.7"] = "<directory>";
  EXPECT_EQ(ReadAll(), expected);
}

TEST_F(DataFilesTest, ReadOnlySettingsFileRefusesTheRunEvenForRoot) {
  WriteFiles(OldFiles());
  // Renaming over a file needs write permission on the directory, not on the file, and root passes
  // permission checks anyway. The system would let the replacement through, so the refusal has to
  // come from looking at the mode bits.
  ASSERT_EQ(::chmod("LOTTO.SET", 0444), 0);
  const FileContents before = ReadAll();
  PrepareRun(49, 6);
  const FileFailure failure = RunExpectingFailure();
  EXPECT_EQ(failure.code, 5);
  EXPECT_EQ(failure.file, DataFile::kSettings);
  EXPECT_EQ(failure.path, "LOTTO.SET");
  EXPECT_STREQ(failure.what(), "cannot replace LOTTO.SET: the file is read-only");
  EXPECT_EQ(ReadAll(), before);
}

TEST_F(DataFilesTest, DirectoryOrDeviceNamedLikeADataFileRefusesTheRun) {
  struct NotAFile {
    const char* name;
    bool directory;  // else a named pipe
  };
  for (const auto& [name, directory] :
       {NotAFile{"TICKET1.LOT", true}, NotAFile{"LOTTO.LST", false}}) {
    SCOPED_TRACE(name);
    Empty();
    FileContents old = OldFiles();
    // Frees the name for the directory or pipe, while the other six old files stay to show that
    // none of them is touched.
    old.erase(name);
    WriteFiles(old);
    if (directory) {
      std::filesystem::create_directory(name);
      WriteFile(std::string(name) + "/inside", "x");
    } else {
      // Opening a pipe for reading normally waits for a writer, so a run that opened this one
      // instead of looking at its type first would hang here.
      ASSERT_EQ(::mkfifo(name, 0644), 0);
    }
    const FileContents before = ReadAll();
    PrepareRun(49, 6);
    const FileFailure failure = RunExpectingFailure();
    EXPECT_EQ(failure.code, 5);
    EXPECT_EQ(failure.path, name);
    EXPECT_EQ(ReadAll(), before);
    // ReadAll shows a directory only as a marker, so the file inside needs a look of its own.
    if (directory) {
      EXPECT_EQ(ReadFile(std::string(name) + "/inside"), "x");
    }
  }
}

TEST_F(DataFilesTest, FileSystemThatCannotFlushStillGetsTheFiles) {
  const FileContents expected = ExpectedNewFiles(49, 6);
  for (const char* operation : {"fsync", "fsync-directory"}) {
    SCOPED_TRACE(operation);
    Empty();
    std::size_t failAt = 0;
    {
      // A trial run to find the first call of this kind. The block ends the recorder's life before
      // the failing one takes its place.
      ScriptedFileCalls recorder;
      PrepareRun(49, 6);
      CreateDataFiles(gLotterySettings);
      for (std::size_t i = 0; i < recorder.calls.size() && failAt == 0; ++i) {
        // Calls are numbered from 1, since a failAt of 0 refuses nothing: index 12 becomes 13. The
        // second run starts from an equally empty directory and so makes the same calls up to that
        // point.
        if (recorder.calls[i].operation == operation) failAt = i + 1;
      }
    }
    ASSERT_NE(failAt, 0U);
    Empty();
    ScriptedFileCalls unflushable;
    unflushable.failAt = failAt;
    // What fsync answers for a file that does not support flushing, as opposed to EIO, where data
    // may be lost.
    unflushable.failErrno = EINVAL;
    PrepareRun(49, 6);
    EXPECT_NO_THROW(CreateDataFiles(gLotterySettings));
    EXPECT_EQ(ReadAll(), expected);
  }
}

TEST_F(DataFilesTest, RemovedWorkingDirectoryIsPathNotFound) {
  // The process keeps standing in a directory that no longer has a name, and no file can be
  // created there any more.
  ASSERT_EQ(::rmdir(Directory().c_str()), 0);
  PrepareRun(49, 6);
  EXPECT_EQ(RunExpectingFailure().code, 3);
}

// Another run asks for the lock the way the program does: on the directory itself.
bool LockedOut() {
  // flock belongs to the open file description and not to the process, so a second open of the
  // directory competes with the run's lock just as another process would.
  const int other = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (other < 0) return false;
  // LOCK_NB answers at once instead of waiting. Only EWOULDBLOCK means that somebody holds the
  // lock; any other failure counts as not locked out, which makes the caller's test fail and not
  // pass by accident. If the lock was granted, the close gives it back.
  const bool locked = ::flock(other, LOCK_EX | LOCK_NB) < 0 && errno == EWOULDBLOCK;
  ::close(other);
  return locked;
}

TEST_F(DataFilesTest, DirectoryIsLockedForTheWholeWriting) {
  ScriptedFileCalls probe;
  int lockedOut = 0;
  int probes = 0;
  probe.before = [&](const ScriptedFileCalls::Call& call) {
    if (call.operation != "create" && call.operation != "rename") return;
    ++probes;
    if (LockedOut()) ++lockedOut;
  };
  PrepareRun(49, 6);
  CreateDataFiles(gLotterySettings);
  // Seven temporaries and the record, seven renames.
  EXPECT_EQ(probes, 15);
  EXPECT_EQ(lockedOut, probes);
  EXPECT_FALSE(std::filesystem::exists(".lotto-setup-lock"));
}

TEST_F(DataFilesTest, AFileSystemWithoutLocksLetsTheRunGoOnWithoutOne) {
  struct Row {
    int errnum;
    const char* reason;
  };
  const Row rows[] = {
      {ENOLCK, "a network file system without its lock service"},
      {EOPNOTSUPP, "a file system that has no locks"},
      {ENOSYS, "a kernel or FUSE file system without the call"},
  };
  const FileContents expected = ExpectedNewFiles(49, 6);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    Empty();
    ScriptedFileCalls unlockable;
    // Refuses every call of this operation, where failAt refuses a single one by its number. The
    // three errors say that there is no lock to be had, not that another run holds it.
    unlockable.failEvery = "lock";
    unlockable.failErrno = row.errnum;
    PrepareRun(49, 6);
    EXPECT_NO_THROW(CreateDataFiles(gLotterySettings));
    EXPECT_EQ(ReadAll(), expected);
  }
}

TEST_F(DataFilesTest, WithoutHardLinksEachOldFileIsMovedAsideAndBack) {
  struct Row {
    int errnum;
    const char* reason;
  };
  const Row rows[] = {
      {EPERM, "FAT and its kin, or a file the user may not link"},
      {EOPNOTSUPP, "a FUSE file system without links"},
      {EMLINK, "an old file with all the links it may have"},
  };
  const FileContents fresh = ExpectedNewFiles(49, 6);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    Empty();
    WriteFiles(OldFiles());
    {
      ScriptedFileCalls linkless;
      linkless.failEvery = "link";
      linkless.failErrno = row.errnum;
      PrepareRun(49, 6);
      CreateDataFiles(gLotterySettings);
      std::vector<std::string> renamed;
      for (const auto& [operation, name] : linkless.calls) {
        if (operation == "rename") renamed.push_back(name);
      }
      ASSERT_GE(renamed.size(), 2U);
      // The first two renames are a pair: the old LOTTO.SET goes to its backup name, then the new
      // one takes its place. In between the name does not exist, so a file is moved aside only
      // when its own turn comes, and not all of them in advance.
      EXPECT_TRUE(BackupOf(renamed[0]) == DataFile::kSettings) << renamed[0];
      EXPECT_EQ(renamed[1], "LOTTO.SET");
    }
    EXPECT_EQ(ReadAll(), fresh);

    // A rename refused halfway puts the old files back from their backup names.
    Empty();
    WriteFiles(OldFiles());
    ScriptedFileCalls refusing;
    refusing.failEvery = "link";
    refusing.failErrno = row.errnum;
    refusing.before = [&](const ScriptedFileCalls::Call& call) {
      // The hook runs when the call is already in the list, so the list's size is the number of
      // this very call and setting failAt refuses it. Four new files are in place by then. The
      // check for 0 keeps the first number, because the rollback renames to TICKET1.LOT again, and
      // that call has to pass.
      if (call.operation == "rename" && call.name == "TICKET1.LOT" && refusing.failAt == 0) {
        refusing.failAt = refusing.calls.size();
      }
    };
    PrepareRun(49, 6);
    EXPECT_EQ(RunExpectingFailure().operation, FileOperation::kRename);
    EXPECT_EQ(ReadAll(), OldFiles());
  }
}

TEST_F(DataFilesTest, ADirectoryThatMayNotBeReadIsReachedByItsNames) {
  WriteFiles(OldFiles());
  WriteFile(".lotto-setup-tmp.TICKET1.LOT.99", "STALE");
  ScriptedFileCalls unreadable;
  // What opening a directory of mode 0333 for reading answers a user other than root.
  unreadable.failAt = 1;
  unreadable.failErrno = EACCES;
  PrepareRun(49, 6);
  CreateDataFiles(gLotterySettings);
  ASSERT_EQ(unreadable.calls.at(0).operation, "open-directory");
  std::size_t fileSystemSyncs = 0;
  for (const auto& [operation, name] : unreadable.calls) {
    EXPECT_NE(operation, "read-directory");
    EXPECT_NE(operation, "fsync-directory");
    // Its names made durable all the same: the whole file system through the lock file.
    if (operation == "syncfs") {
      EXPECT_EQ(name, ".lotto-setup-lock");
      ++fileSystemSyncs;
    }
  }
  // One for each of the three directory flushes of an ordinary run: before the record, before the
  // first rename and before the record goes.
  EXPECT_EQ(fileSystemSyncs, 3U);
  EXPECT_FALSE(std::filesystem::exists(".lotto-setup-lock"));
  FileContents expected = ExpectedNewFiles(49, 6);
  // Another run's leftover cannot be found without a listing: it stays.
  expected[".lotto-setup-tmp.TICKET1.LOT.99"] = "STALE";
  EXPECT_EQ(ReadAll(), expected);
}

TEST_F(DataFilesTest, WhereTheDirectoryCannotBeLockedTheLockFileIsTheRunsOwnOrNothing) {
  struct Row {
    const char* name;
    const char* planted;  // sh run before, in the directory
    int code;             // the run's failure, or 0
  };
  const Row rows[] = {
      {"a lock file an earlier run of the user left is taken over", ": > .lotto-setup-lock", 0},
      {"a pipe under the lock file's name is never opened", "mkfifo .lotto-setup-lock", 5},
      {"a symbolic link under it is never followed", "ln -s /etc/passwd .lotto-setup-lock", 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Empty();
    // The shell inherits the working directory, so the lock file's name is planted in the scratch
    // directory.
    ASSERT_EQ(std::system(row.planted), 0);
    struct stat before {};
    ASSERT_EQ(::lstat(".lotto-setup-lock", &before), 0);
    ScriptedFileCalls unreadable;
    // What opening a directory of mode 0333 for reading answers a user other than root.
    unreadable.failAt = 1;
    unreadable.failErrno = EACCES;
    PrepareRun(49, 6);
    if (row.code == 0) {
      CreateDataFiles(gLotterySettings);
      EXPECT_EQ(ReadAll(), ExpectedNewFiles(49, 6));
      EXPECT_FALSE(std::filesystem::exists(".lotto-setup-lock"));
      continue;
    }
    EXPECT_EQ(RunExpectingFailure().code, row.code);
    for (const auto& [operation, name] : unreadable.calls) {
      // Looking at the name is allowed, opening what is there is not: a pipe could make the run
      // wait, and a link would lead it to a file outside the directory.
      const bool opens = operation == "open-read" || operation == "reopen";
      EXPECT_FALSE(opens && name == ".lotto-setup-lock") << operation << " " << name;
    }
    // Nothing written, and the name holds what it held.
    struct stat after {};
    ASSERT_EQ(::lstat(".lotto-setup-lock", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    FileContents left = ReadAll();
    // The planted object is still listed, so it is taken out before the rest is compared with an
    // empty directory.
    left.erase(".lotto-setup-lock");
    EXPECT_EQ(left, FileContents{});
  }
}

TEST_F(DataFilesTest, SignalTimeRemovalTakesEveryTemporaryNotInPlaceAndTheLock) {
  struct Row {
    const char* operation;
    const char* name;  // a part of the name the call is on
    const char* reason;
  };
  // A handler that ends the run (a signal while the files are written, a fault, memory running
  // out) may remove the temporaries until the first rename: the set is old all the same.
  const Row rows[] = {
      {"create", "TICKET1.LOT", "while the temporaries are written"},
      {"create", ".lotto-setup-commit",
       "while the commit keeps the old files and writes its record"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    Empty();
    WriteFiles(OldFiles());
    ScriptedFileCalls probe;
    // Starts with a marker, so that the test fails if the hook never meets its call; the hook
    // clears it.
    std::vector<std::string> leftAfterRemoval = {"never removed"};
    probe.before = [&](const ScriptedFileCalls::Call& call) {
      // Compares a part of the name because a temporary's name ends in the run's own number, which
      // is not known beforehand.
      if (call.operation != row.operation || call.name.find(row.name) == std::string::npos) return;
      RemoveTemporaryFilesForSignal();
      leftAfterRemoval.clear();
      for (const std::string& name : LeftoversIn(ReadAll())) {
        // Backup links are left out of account. At the record's creation they already exist, and
        // it is the rollback that takes them away, as the comparison with the old files shows.
        if (LooksTemporary(name) || name == ".lotto-setup-lock") leftAfterRemoval.push_back(name);
      }
    };
    PrepareRun(49, 6);
    // The commit then finds its temporaries gone, and rolls back.
    EXPECT_EQ(RunExpectingFailure().code, 3);
    EXPECT_EQ(leftAfterRemoval, std::vector<std::string>{});
    EXPECT_EQ(ReadAll(), OldFiles());
  }
}

TEST_F(DataFilesTest, OnceTheCommitOwnsTheTemporariesAFaultHandlerLeavesThem) {
  WriteFiles(OldFiles());
  ScriptedFileCalls probe;
  std::size_t temporariesLeft = 0;
  probe.before = [&](const ScriptedFileCalls::Call& call) {
    // The rename to LOTTO.SET is the first of the seven, so all the temporaries still carry their
    // temporary names when the removal is tried.
    if (call.operation != "rename" || call.name != "LOTTO.SET") return;
    RemoveTemporaryFilesForSignal();
    for (const auto& [name, contents] : ReadAll()) temporariesLeft += LooksTemporary(name) ? 1 : 0;
  };
  PrepareRun(49, 6);
  EXPECT_NO_THROW(CreateDataFiles(gLotterySettings));
  // By now the record is written and the next run would roll forward from these files. Removing
  // even one would leave a set that can no longer be completed.
  EXPECT_EQ(temporariesLeft, 7U);
  EXPECT_EQ(ReadAll(), ExpectedNewFiles(49, 6));
}

TEST_F(DataFilesTest, ShortWritesAreContinued) {
  ScriptedFileCalls trickle;
  // Each write takes at most one byte, so the writer has to go on from where the last one stopped:
  // a ticket file of seven picks, 110 bytes, needs at least 110 calls.
  trickle.largestWrite = 1;
  const FileContents expected = ExpectedNewFiles(55, 7);
  PrepareRun(55, 7);
  CreateDataFiles(gLotterySettings);
  EXPECT_EQ(ReadAll(), expected);
}

// Each writer stages into the set it is handed exactly its own files, with the texts the whole
// run writes into them: a set of those files alone, committed, replaces them and leaves every
// other file as it was. (A file the writer missed would stop the commit, one it has no business
// with the staging.)
TEST_F(DataFilesTest, EachWriterStagesItsOwnFilesWithTheRunsTexts) {
  struct WriterCase {
    const char* name;
    // A plain function pointer, so the lambdas may capture nothing and read the settings from
    // gLotterySettings when they are called. That is why PrepareRun has to come before the write.
    void (*write)(StagedFileSet& set);
    int pickCount;
    std::vector<DataFile> replaced;
  };
  const WriterCase cases[] = {
      {"WriteSettingsFile",
       [](StagedFileSet& set) { WriteSettingsFile(set, gLotterySettings); },
       6,
       {DataFile::kSettings}},
      {"WriteTicketFiles, six picks",
       [](StagedFileSet& set) { WriteTicketFiles(set, gLotterySettings); },
       6,
       {DataFile::kDefaultSet, DataFile::kSetList, DataFile::kDefaultTickets, DataFile::kTickets1,
        DataFile::kTickets2, DataFile::kWheelList}},
      {"WriteTicketFiles, five picks",
       [](StagedFileSet& set) { WriteTicketFiles(set, gLotterySettings); },
       5,
       {DataFile::kDefaultSet, DataFile::kSetList, DataFile::kDefaultTickets, DataFile::kTickets1,
        DataFile::kTickets2}},
      {"WriteWheelList", WriteWheelList, 6, {DataFile::kWheelList}},
  };
  for (const WriterCase& writer : cases) {
    SCOPED_TRACE(writer.name);
    Empty();
    WriteFiles(OldFiles());
    // These texts come from a whole run, while the writer below runs alone on a freshly prepared
    // random source. A writer whose texts hung on numbers drawn by another writer would not match
    // them.
    const FileContents made = ExpectedNewFiles(49, writer.pickCount);
    FileContents expected = OldFiles();
    for (const DataFile file : writer.replaced)
      expected[DataFileName(file)] = made.at(DataFileName(file));
    PrepareRun(49, writer.pickCount);
    // Nothing is replaced while the writer stages its files; they go into place in Commit.
    StagedFileSet set(CurrentFilePort(), writer.replaced);
    writer.write(set);
    set.Commit();
    EXPECT_EQ(ReadAll(), expected);
  }
}

// The set is made from the record it is handed.
TEST_F(DataFilesTest, TheSetIsMadeFromTheRecordHandedOn) {
  const FileContents expected = ExpectedNewFiles(40, 7);
  // A copy of the settings for 40 numbers and seven picks that ExpectedNewFiles has just left in
  // the global.
  const LotterySettings handed = gLotterySettings;
  // Puts other settings into the global and starts the random source afresh. A run that read the
  // global instead of its argument would make files for five of 55, with two numbers fewer in each
  // ticket line.
  PrepareRun(55, 5);
  CreateDataFiles(handed);
  EXPECT_EQ(ReadAll(), expected);
}

}  // namespace
