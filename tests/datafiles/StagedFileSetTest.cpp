// The rules of writing the data files as one set, on a directory in memory, whatever platform
// carries them out: the operations in their order, every one of them failed in turn (the
// location reported, the set wholly old or wholly new, and nothing left once the next run is
// done), the refusals before anything is written, what a replaced file passes on to the new one,
// and which names count as a run's temporaries.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "DataFileSets.h"
#include "MemoryFilePort.h"
#include "datafiles/DataFiles.h"
#include "datafiles/FileFailure.h"
#include "datafiles/RunFileNames.h"
#include "datafiles/RuntimeErrorCode.h"
#include "datafiles/StagedFileSet.h"

namespace {

using Files = std::map<std::string, std::string>;

const char* const kLeftover = ".lotto-setup-tmp.TICKET1.LOT.99";
const char* const kRecord = ".lotto-setup-commit";
const std::vector<std::string> kNames = {"LOTTO.SET",   "LOTTO.DEF",   "LOTTO.LST", "DEFAULT.LOT",
                                         "TICKET1.LOT", "TICKET2.LOT", "WHEEL.LST"};

// An earlier run's whole set and a temporary a killed run left.
void PlantOldSetAndLeftover(MemoryFilePort& port) {
  for (const auto& [name, contents] : OldFiles()) port.entries[name].contents = contents;
  port.entries[kLeftover].contents = " 1  2";
}

std::string Temporary(const std::string& name) {
  return ".lotto-setup-tmp." + name + ".4711";
}

std::string Backup(const std::string& name) {
  return ".lotto-setup-old." + name + ".4711";
}

std::optional<DataFile> DataFileNamed(const std::string& name) {
  for (const DataFile file : AllDataFiles()) {
    if (name == DataFileName(file)) return file;
  }
  return std::nullopt;
}

// Where a failed call is reported: the data file (none for the directory or a record), the
// operation, and the name the message gives.
struct Location {
  std::optional<DataFile> file;
  FileOperation operation = FileOperation::kOpenDirectory;
  std::string path;
};

// The location of a failed call of a run over an old set, as the commit makes its calls.
Location LocationOf(const MemoryFilePort::Call& call) {
  const std::string& name = call.name;
  const std::string& operation = call.operation;
  if (name == ".") {
    const std::pair<const char*, FileOperation> onDirectory[] = {
        {"open-directory", FileOperation::kOpenDirectory},
        {"test-read-only", FileOperation::kTestFileSystem},
        {"lock", FileOperation::kLockDirectory},
        {"list", FileOperation::kReadDirectory},
        {"sync", FileOperation::kSyncDirectory},
    };
    for (const auto& [word, number] : onDirectory) {
      if (operation == word) return {std::nullopt, number, "the current directory"};
    }
  }
  if (RecordNameOf(name)) {
    const std::pair<const char*, FileOperation> onRecord[] = {
        {"look-up", FileOperation::kReadRecord}, {"create", FileOperation::kCreateRecord},
        {"write", FileOperation::kWriteRecord},  {"flush", FileOperation::kFlushRecord},
        {"close", FileOperation::kCloseRecord},  {"remove", FileOperation::kRemoveRecord},
    };
    for (const auto& [word, number] : onRecord) {
      if (operation == word) return {std::nullopt, number, name};
    }
  }
  if (const std::optional<DataFile> file = DataFileNamed(name)) {
    if (operation == "look-up" || operation == "check-replaceable") {
      return {file, FileOperation::kTestName, name};
    }
    if (operation == "replace") return {file, FileOperation::kRename, name};
  }
  if (const std::optional<DataFile> file = TemporaryOf(name)) {
    // A stale temporary is looked at and removed by name; the run's own is written.
    if (operation == "look-up" || operation == "check-replaceable") {
      return {std::nullopt, FileOperation::kReadDirectory, name};
    }
    if (operation == "remove") return {file, FileOperation::kRemoveLeftover, name};
    const std::pair<const char*, FileOperation> onTemporary[] = {
        {"create", FileOperation::kCreate},
        {"identify", FileOperation::kCreate},
        {"keep-attributes", FileOperation::kSetMode},
        {"write", FileOperation::kWrite},
        {"flush", FileOperation::kFlush},
        {"close", FileOperation::kClose},
    };
    for (const auto& [word, number] : onTemporary) {
      if (operation == word) return {file, number, DataFileName(*file)};
    }
  }
  if (const std::optional<DataFile> file = BackupOf(name)) {
    if (operation == "link" || operation == "look-up") {
      return {file, FileOperation::kKeepBackup, DataFileName(*file)};
    }
    if (operation == "remove") return {file, FileOperation::kRemoveBackup, name};
  }
  ADD_FAILURE() << "no location for " << operation << " " << name;
  return {};
}

MemoryEntry EntryOf(NameInfo::Kind kind) {
  MemoryEntry entry;
  entry.kind = kind;
  return entry;
}

MemoryEntry OldFileThat(Replaceability replaceable) {
  MemoryEntry entry;
  entry.contents = "OLD";
  entry.replaceable = replaceable;
  return entry;
}

// Runs CreateDataFiles and returns the failure it ends with, or none.
std::optional<FileFailure> RunToFailure() {
  try {
    CreateDataFiles(gLotterySettings);
  } catch (const FileFailure& failure) {
    return failure;
  }
  return std::nullopt;
}

std::vector<std::string> Steps(const std::vector<MemoryFilePort::Call>& calls) {
  std::vector<std::string> steps;
  steps.reserve(calls.size());
  for (const MemoryFilePort::Call& call : calls) steps.push_back(call.operation + " " + call.name);
  return steps;
}

TEST(StagedFileSet, WritesEveryFileInFullThenPutsTheSetInPlaceAsOneCommit) {
  MemoryFilePort port;
  PlantOldSetAndLeftover(port);
  const FileContents expected = ExpectedNewFiles(49, 6);
  PrepareRun(49, 6);
  CreateDataFiles(gLotterySettings);
  EXPECT_EQ(port.Files(), Files(expected.begin(), expected.end()));

  // The lock, then the checks of every name, before any record is looked for.
  std::vector<std::string> order = {"open-directory .", "lock .", "test-read-only ."};
  for (const std::string& name : kNames) {
    order.insert(order.end(), {"look-up " + name, "check-replaceable " + name});
  }
  const std::size_t findingBegins = order.size() + 1;
  order.insert(order.end(),
               {"list .", std::string("look-up ") + kRecord, "look-up .lotto-setup-rollback"});
  for (const char* step : {"look-up ", "check-replaceable ", "remove "}) {
    order.push_back(step + std::string(kLeftover));
  }
  // Each file staged in turn, once FileExists has found the old file it keeps.
  for (const std::string& name : kNames) {
    order.push_back("look-up " + name);
    for (const char* step :
         {"create ", "identify ", "keep-attributes ", "write ", "flush ", "close "}) {
      order.push_back(step + Temporary(name));
    }
  }
  const std::size_t commitBegins = order.size();
  // Each backup, a hard link, and the old file's identity through it.
  for (const std::string& name : kNames) {
    for (const char* step : {"link ", "look-up "}) order.push_back(step + Backup(name));
  }
  // Their names on the disk before the record names them.
  order.emplace_back("sync .");
  for (const char* step : {"create ", "write ", "flush ", "close "}) {
    order.push_back(step + std::string(kRecord));
  }
  order.emplace_back("sync .");
  for (const std::string& name : kNames) order.push_back("replace " + name);
  order.emplace_back("sync .");
  for (const std::string& name : kNames) order.push_back("remove " + Backup(name));
  order.insert(order.end(), {std::string("remove ") + kRecord, "close-directory ."});
  EXPECT_EQ(Steps(port.calls), order);

  // Termination events wait while records are looked for and while the commit runs, and only then.
  for (std::size_t i = 0; i < port.calls.size(); ++i) {
    const bool finding = i == findingBegins || i == findingBegins + 1;
    const bool committing = i >= commitBegins && i + 1 < port.calls.size();
    EXPECT_EQ(port.calls[i].deferred, finding || committing) << order[i];
  }
}

TEST(StagedFileSet, EveryOperationFailedInTurnLeavesTheSetWholeAndTheNextRunNothingBehind) {
  std::vector<MemoryFilePort::Call> cleanRun;
  {
    MemoryFilePort recorder;
    PlantOldSetAndLeftover(recorder);
    PrepareRun(49, 6);
    CreateDataFiles(gLotterySettings);
    cleanRun = recorder.calls;
  }
  std::size_t lastPlacing = 0;
  for (std::size_t i = 0; i < cleanRun.size(); ++i) {
    if (cleanRun[i].operation == "replace") lastPlacing = i + 1;
  }
  const FileContents old = OldFiles();
  const FileContents fresh = ExpectedNewFiles(49, 6);
  const FileContents next = ExpectedNewFiles(49, 6, kOtherSeed);
  for (std::size_t failAt = 1; failAt <= cleanRun.size(); ++failAt) {
    const MemoryFilePort::Call& failing = cleanRun[failAt - 1];
    if (failing.operation == "close-directory") continue;  // lets the lock go; cannot fail
    SCOPED_TRACE(std::to_string(failAt) + ": " + failing.operation + " " + failing.name);
    MemoryFilePort faulty;
    PlantOldSetAndLeftover(faulty);
    faulty.failAt = failAt;
    PrepareRun(49, 6);

    const std::optional<FileFailure> failure = RunToFailure();
    // Failures the run rides over. The old file's bytes, for the record: unread, the old file is
    // known by its identity alone. FileExists's look before a file is staged, which never fails:
    // a name it cannot look at counts as holding the old file, which is kept.
    const bool fileExists = failing.operation == "look-up" && DataFileNamed(failing.name) &&
                            failAt < cleanRun.size() && cleanRun[failAt].operation == "create" &&
                            TemporaryOf(cleanRun[failAt].name) == DataFileNamed(failing.name);
    if ((failing.operation == "read" && BackupOf(failing.name)) || fileExists) {
      EXPECT_FALSE(failure.has_value()) << failure->what();
      EXPECT_EQ(SetState(faulty.Files(), old, fresh), "new");
      continue;
    }
    ASSERT_TRUE(failure.has_value()) << "the run did not fail";
    const Location location = LocationOf(failing);
    EXPECT_EQ(failure->code, RuntimeErrorCode(faulty.failure.number, location.operation));
    EXPECT_EQ(failure->file, location.file);
    EXPECT_EQ(failure->operation, location.operation);
    EXPECT_EQ(failure->path, location.path);
    EXPECT_NE(std::string(failure->what()).find("a scripted failure"), std::string::npos);
    // Once every file is in place, only the clearing up is left to fail.
    EXPECT_EQ(SetState(faulty.Files(), old, fresh), failAt > lastPlacing ? "new" : "old");

    faulty.failAt = 0;
    PrepareRun(49, 6, kOtherSeed);
    ASSERT_FALSE(RunToFailure().has_value()) << "the next run failed";
    EXPECT_EQ(SetState(faulty.Files(), old, next), "new");
    EXPECT_EQ(LeftoversIn(faulty.Files()), std::vector<std::string>{});
  }
}

TEST(StagedFileSet, ARefusedNameOrFileSystemStopsTheRunBeforeAnythingIsWritten) {
  struct Row {
    const char* name;
    const char* file;  // the name planted, or nullptr for a read-only file system
    MemoryEntry entry;
    int code;
    std::optional<DataFile> refused;
    FileOperation operation;
    const char* message;
  };
  const Row rows[] = {
      {"a data file the user may not write", "LOTTO.SET", OldFileThat(Replaceability::kReadOnly), 5,
       DataFile::kSettings, FileOperation::kRefuseReadOnly,
       "cannot replace LOTTO.SET: the file is read-only"},
      {"another user's data file where only its owner may replace it", "LOTTO.LST",
       OldFileThat(Replaceability::kAnotherUsers), 5, DataFile::kSetList,
       FileOperation::kRefuseAnotherUsers,
       "cannot replace LOTTO.LST: it is another user's, and the directory lets only a file's "
       "owner replace it"},
      {"an immutable data file, the last of the set", "WHEEL.LST",
       OldFileThat(Replaceability::kImmutable), 5, DataFile::kWheelList,
       FileOperation::kRefuseImmutable, "cannot replace WHEEL.LST: the file is immutable"},
      {"an append-only data file", "TICKET1.LOT", OldFileThat(Replaceability::kAppendOnly), 5,
       DataFile::kTickets1, FileOperation::kRefuseAppendOnly,
       "cannot replace TICKET1.LOT: the file is append-only"},
      {"a data file another file system is mounted on", "DEFAULT.LOT",
       OldFileThat(Replaceability::kMountPoint), 5, DataFile::kDefaultTickets,
       FileOperation::kRefuseMountPoint, "cannot replace DEFAULT.LOT: something is mounted on it"},
      {"a directory of a data file's name", "TICKET1.LOT", EntryOf(NameInfo::Kind::kDirectory), 5,
       DataFile::kTickets1, FileOperation::kRefuseNotAFile,
       "cannot replace TICKET1.LOT: it is a directory"},
      {"a device or pipe of a data file's name", "LOTTO.LST", EntryOf(NameInfo::Kind::kOther), 5,
       DataFile::kSetList, FileOperation::kRefuseNotAFile,
       "cannot replace LOTTO.LST: it is not an ordinary file"},
      {"a file system that takes no writing", nullptr, MemoryEntry{}, 150, std::nullopt,
       FileOperation::kTestFileSystem,
       "cannot examine the current directory: the file system is read-only"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MemoryFilePort port;
    if (row.file != nullptr) {
      port.entries[row.file] = row.entry;
    } else {
      port.readOnlyFileSystem = true;
    }
    const std::map<std::string, MemoryEntry> before = port.entries;
    PrepareRun(49, 6);
    const std::optional<FileFailure> failure = RunToFailure();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, row.code);
    EXPECT_EQ(failure->file, row.refused);
    EXPECT_EQ(failure->operation, row.operation);
    EXPECT_STREQ(failure->what(), row.message);
    EXPECT_EQ(port.entries.size(), before.size());
    for (const MemoryFilePort::Call& call : port.calls) {
      EXPECT_TRUE(call.operation != "create" && call.operation != "remove" &&
                  call.operation != "replace" && call.operation != "link")
          << call.operation << " " << call.name;
    }
  }
}

TEST(StagedFileSet, AReplacedFilePassesOnItsPermissionsAndOwnerAndALinkNothing) {
  MemoryFilePort port;
  port.entries["LOTTO.SET"] = {NameInfo::Kind::kFile, "OLD", Replaceability::kYes, 0604, 7, 8};
  port.entries["LOTTO.DEF"] = {NameInfo::Kind::kLink, "", Replaceability::kYes, 0777};
  PrepareRun(40, 5);
  CreateDataFiles(gLotterySettings);

  std::map<std::string, std::vector<std::string>> byName;
  for (const MemoryFilePort::Call& call : port.calls) {
    if (call.operation != "create" && call.operation != "keep-attributes") continue;
    std::ostringstream step;
    step << call.operation << " ";
    if (call.permissions) {
      step << std::oct << *call.permissions;
    } else {
      step << "new";
    }
    byName[call.name].push_back(step.str());
  }
  EXPECT_EQ(byName[Temporary("LOTTO.SET")],
            (std::vector<std::string>{"create 604", "keep-attributes 604"}));
  EXPECT_EQ(byName[Temporary("LOTTO.DEF")], std::vector<std::string>{"create new"});
  EXPECT_EQ(byName[Temporary("LOTTO.LST")], std::vector<std::string>{"create new"});
  EXPECT_EQ(port.entries["LOTTO.DEF"].kind, NameInfo::Kind::kFile);
  EXPECT_EQ(port.entries["LOTTO.SET"].permissions, 0604U);
  EXPECT_EQ(port.entries["LOTTO.SET"].owner, 7U);
  EXPECT_EQ(port.entries["LOTTO.SET"].group, 8U);
}

TEST(StagedFileSet, OnlyExactTemporaryNamesAreARunsTemporaries) {
  struct Row {
    const char* name;
    bool temporary;
    const char* reason;
  };
  const Row rows[] = {
      {".lotto-setup-tmp.LOTTO.SET.4711", true, "a data file's name and a number"},
      {".lotto-setup-tmp.WHEEL.LST.1", true, "every data file, the last one too"},
      {".lotto-setup-tmp.LOTTO.SET.", false, "no number"},
      {".lotto-setup-tmp.LOTTO.SET.12x", false, "not a number"},
      {".lotto-setup-tmp.LOTTO.SET.-1", false, "a sign is not a digit"},
      {".lotto-setup-tmp.NOTES.TXT.12", false, "not a data file's name"},
      {".lotto-setup-tmp.lotto.set.12", false, "names are upper case"},
      {".lotto-setup-tmp.LOTTO.SET12", false, "no dot before the number"},
      {"lotto-setup-tmp.LOTTO.SET.12", false, "the leading dot is part of the prefix"},
      {".lotto-setup-other", false, "another prefix"},
      {".lotto-setup-old.LOTTO.SET.12", false, "a backup, not a temporary"},
      {"LOTTO.SET", false, "a data file itself"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(StagedFileSet::IsTemporaryName(row.name), row.temporary)
        << row.name << ": " << row.reason;
  }
}

}  // namespace
