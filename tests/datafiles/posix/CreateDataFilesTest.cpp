// CreateDataFiles on a real directory: the whole set byte for byte, the order the files go into
// place, what is kept of old files, and the refusals that leave everything as it was.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "DataFileSets.h"
#include "ScriptedFileCalls.h"
#include "datafiles/DataFiles.h"
#include "datafiles/FileFailure.h"
#include "datafiles/UnplacedFiles.h"
#include "support/ScratchDirectoryTest.h"

namespace {

using DataFilesTest = ScratchDirectoryTest;

ino_t InodeOf(const char* name) {
  struct stat status {};
  EXPECT_EQ(::lstat(name, &status), 0) << name;
  return status.st_ino;
}

mode_t PermissionsOf(const char* name) {
  struct stat status {};
  EXPECT_EQ(::lstat(name, &status), 0) << name;
  return status.st_mode & 07777;
}

// Runs CreateDataFiles and returns the failure it ends with; fails the test when it succeeds.
FileFailure RunExpectingFailure() {
  try {
    CreateDataFiles();
  } catch (const FileFailure& failure) {
    return failure;
  }
  ADD_FAILURE() << "CreateDataFiles succeeded";
  return {0, std::nullopt, FileOperation::kOpenDirectory, ""};
}

struct Lottery {
  int numberCount;
  int pickCount;
};

TEST_F(DataFilesTest, WritesTheWholeSetByteForByte) {
  for (const auto& [numberCount, pickCount] : {Lottery{33, 5}, Lottery{49, 6}, Lottery{55, 7}}) {
    SCOPED_TRACE(pickCount);
    Empty();
    const FileContents expected = ExpectedNewFiles(numberCount, pickCount);
    PrepareRun(numberCount, pickCount);
    CreateDataFiles();
    EXPECT_EQ(ReadAll(), expected);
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
    const ino_t before = InodeOf("WHEEL.LST");
    PrepareRun(40, pickCount);
    CreateDataFiles();
    EXPECT_EQ(ReadFile("WHEEL.LST"), "MY OWN WHEELS\r\n");
    EXPECT_EQ(InodeOf("WHEEL.LST"), before);
  }
}

TEST_F(DataFilesTest, ReadOnlyWheelListMattersOnlyForSixPicks) {
  WriteFile("WHEEL.LST", "KEEP\r\n");
  ASSERT_EQ(::chmod("WHEEL.LST", 0444), 0);
  PrepareRun(40, 5);
  EXPECT_NO_THROW(CreateDataFiles());

  Empty();
  WriteFile("WHEEL.LST", "KEEP\r\n");
  ASSERT_EQ(::chmod("WHEEL.LST", 0444), 0);
  PrepareRun(40, 6);
  const FileFailure failure = RunExpectingFailure();
  EXPECT_EQ(failure.code, 5);
  EXPECT_EQ(failure.path, "WHEEL.LST");
  EXPECT_EQ(ReadAll(), FileContents({{"WHEEL.LST", "KEEP\r\n"}}));
}

TEST_F(DataFilesTest, FilesArePutInPlaceInWritingOrderOnceAllAreWritten) {
  ScriptedFileCalls recorder;
  PrepareRun(49, 6);
  CreateDataFiles();

  std::vector<std::string> created;
  std::vector<std::string> renamed;
  std::size_t lock = 0;
  std::size_t firstCreate = 0;
  std::size_t lastClose = 0;
  std::size_t firstRename = 0;
  std::size_t directorySync = 0;
  for (std::size_t i = 0; i < recorder.calls.size(); ++i) {
    const auto& [operation, name] = recorder.calls[i];
    if (operation == "lock") lock = i;
    if (operation == "create") {
      if (created.empty()) firstCreate = i;
      created.push_back(name);
    }
    if (operation == "close") lastClose = i;
    if (operation == "rename") {
      if (renamed.empty()) firstRename = i;
      renamed.push_back(name);
    }
    if (operation == "fsync-directory") directorySync = i;
  }
  const std::vector<std::string> order = {"LOTTO.SET",   "LOTTO.DEF",   "LOTTO.LST", "DEFAULT.LOT",
                                          "TICKET1.LOT", "TICKET2.LOT", "WHEEL.LST"};
  EXPECT_EQ(renamed, order);
  ASSERT_EQ(created.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(created[i], ".lotto-setup-tmp." + order[i] + "." + std::to_string(::getpid()));
  }
  EXPECT_LT(lock, firstCreate);
  EXPECT_LT(lastClose, firstRename);
  EXPECT_GT(directorySync, firstRename + order.size() - 1);
}

TEST_F(DataFilesTest, OldLongerSettingsFileIsReplacedCompletely) {
  WriteFile("LOTTO.SET", "SOUTH DAKOTA AND\r\n55\r\n7\r\nN\r\n4\r\n" + std::string(500, 'x'));
  PrepareRun(49, 6);
  CreateDataFiles();
  EXPECT_EQ(ReadFile("LOTTO.SET"), "NEW YORK\r\n49\r\n6\r\nY\r\n3\r\n");
}

TEST_F(DataFilesTest, ReplacedFileKeepsItsPermissionsAndNewFilesFollowTheUmask) {
  WriteFile("LOTTO.SET", "OLD\r\n");
  ASSERT_EQ(::chmod("LOTTO.SET", 0604), 0);
  const mode_t previous = ::umask(027);
  PrepareRun(49, 6);
  CreateDataFiles();
  ::umask(previous);
  EXPECT_EQ(PermissionsOf("LOTTO.SET"), 0604U);
  EXPECT_EQ(PermissionsOf("LOTTO.DEF"), 0640U);
}

TEST_F(DataFilesTest, SymbolicLinkIsReplacedNotFollowed) {
  WriteFile("target.txt", "NOT MINE\r\n");
  ASSERT_EQ(::symlink("target.txt", "LOTTO.SET"), 0);
  PrepareRun(49, 6);
  CreateDataFiles();
  EXPECT_EQ(ReadFile("target.txt"), "NOT MINE\r\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("LOTTO.SET")));
  EXPECT_EQ(ReadFile("LOTTO.SET"), "NEW YORK\r\n49\r\n6\r\nY\r\n3\r\n");
}

TEST_F(DataFilesTest, LeftoversOfACrashedRunAreRemovedAndNothingElse) {
  const FileContents unrelated = {
      {"NOTES.TXT", "mine\r\n"},
      {".lotto-setup-other", "mine\r\n"},
      {".lotto-setup-tmp.NOTES.TXT.12", "not a data file's temporary\r\n"},
      {".lotto-setup-tmp.LOTTO.SET.12x", "not a number\r\n"},
      {".lotto-setup-tmp.LOTTO.SET.", "no number\r\n"},
  };
  WriteFiles(unrelated);
  WriteFile(".lotto-setup-tmp.TICKET1.LOT.99999", " 1  2  3");
  WriteFile(".lotto-setup-tmp.LOTTO.SET.4711", "HALF");
  std::filesystem::create_directory(".lotto-setup-tmp.WHEEL.LST.7");

  FileContents expected = ExpectedNewFiles(49, 6);
  PrepareRun(49, 6);
  CreateDataFiles();

  expected.insert(unrelated.begin(), unrelated.end());
  expected[".lotto-setup-tmp.WHEEL.LST.7"] = "<directory>";
  EXPECT_EQ(ReadAll(), expected);
}

TEST_F(DataFilesTest, ReadOnlySettingsFileRefusesTheRunEvenForRoot) {
  WriteFiles(OldFiles());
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
    old.erase(name);
    WriteFiles(old);
    if (directory) {
      std::filesystem::create_directory(name);
      WriteFile(std::string(name) + "/inside", "x");
    } else {
      ASSERT_EQ(::mkfifo(name, 0644), 0);
    }
    const FileContents before = ReadAll();
    PrepareRun(49, 6);
    const FileFailure failure = RunExpectingFailure();
    EXPECT_EQ(failure.code, 5);
    EXPECT_EQ(failure.path, name);
    EXPECT_EQ(ReadAll(), before);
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
      ScriptedFileCalls recorder;
      PrepareRun(49, 6);
      CreateDataFiles();
      for (std::size_t i = 0; i < recorder.calls.size() && failAt == 0; ++i) {
        if (recorder.calls[i].operation == operation) failAt = i + 1;
      }
    }
    ASSERT_NE(failAt, 0U);
    Empty();
    ScriptedFileCalls unflushable;
    unflushable.failAt = failAt;
    unflushable.failErrno = EINVAL;
    PrepareRun(49, 6);
    EXPECT_NO_THROW(CreateDataFiles());
    EXPECT_EQ(ReadAll(), expected);
  }
}

TEST_F(DataFilesTest, RemovedWorkingDirectoryIsPathNotFound) {
  ASSERT_EQ(::rmdir(Directory().c_str()), 0);
  PrepareRun(49, 6);
  EXPECT_EQ(RunExpectingFailure().code, 3);
}

TEST_F(DataFilesTest, DirectoryIsLockedForTheWholeWriting) {
  ScriptedFileCalls probe;
  int lockedOut = 0;
  int probes = 0;
  probe.before = [&](const ScriptedFileCalls::Call& call) {
    if (call.operation != "create" && call.operation != "rename") return;
    const int other = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ++probes;
    if (::flock(other, LOCK_EX | LOCK_NB) < 0 && errno == EWOULDBLOCK) ++lockedOut;
    ::close(other);
  };
  PrepareRun(49, 6);
  CreateDataFiles();
  EXPECT_EQ(probes, 14);
  EXPECT_EQ(lockedOut, probes);
  const int after = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  EXPECT_EQ(::flock(after, LOCK_EX | LOCK_NB), 0);
  ::close(after);
}

TEST_F(DataFilesTest, SignalTimeRemovalTakesEveryUnplacedTemporary) {
  WriteFiles(OldFiles());
  ScriptedFileCalls probe;
  std::vector<std::string> leftAfterRemoval;
  probe.before = [&](const ScriptedFileCalls::Call& call) {
    if (call.operation != "rename" || call.name != "LOTTO.SET") return;
    RemoveUnplacedFilesForSignal();
    for (const auto& [name, contents] : ReadAll()) {
      if (LooksTemporary(name)) leftAfterRemoval.push_back(name);
    }
  };
  PrepareRun(49, 6);
  // The rename then finds its temporary gone.
  EXPECT_EQ(RunExpectingFailure().code, 3);
  EXPECT_TRUE(leftAfterRemoval.empty());
  EXPECT_EQ(ReadAll(), OldFiles());
}

TEST_F(DataFilesTest, ShortWritesAreContinued) {
  ScriptedFileCalls trickle;
  trickle.largestWrite = 1;
  const FileContents expected = ExpectedNewFiles(55, 7);
  PrepareRun(55, 7);
  CreateDataFiles();
  EXPECT_EQ(ReadAll(), expected);
}

TEST_F(DataFilesTest, SettingsWriterAloneReplacesOnlyItsFile) {
  WriteFiles(OldFiles());
  PrepareRun(49, 6);
  WriteSettingsFile();
  FileContents expected = OldFiles();
  expected["LOTTO.SET"] = "NEW YORK\r\n49\r\n6\r\nY\r\n3\r\n";
  EXPECT_EQ(ReadAll(), expected);
}

}  // namespace
