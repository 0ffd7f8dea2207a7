// The rules of writing the data files as one set, on a directory in memory, whatever platform
// carries them out: the operations in their order, every one of them failed in turn (the
// location reported and only whole files left), the refusals before anything is written, what
// a replaced file passes on to the new one, and which names count as a run's temporaries.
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
#include "datafiles/RuntimeErrorCode.h"
#include "datafiles/StagedFileSet.h"

namespace {

using Files = std::map<std::string, std::string>;

const char* const kLeftover = ".lotto-setup-tmp.TICKET1.LOT.99";

// An earlier run's whole set and a temporary a killed run left.
void PlantOldSetAndLeftover(MemoryFilePort& port) {
  for (const auto& [name, contents] : OldFiles()) port.entries[name].contents = contents;
  port.entries[kLeftover].contents = " 1  2";
}

std::string TemporaryOf(const std::string& name) {
  return ".lotto-setup-tmp." + name + ".4711";
}

// The data file a call concerns, by its own name or its temporary's; none for the directory.
std::optional<DataFile> FileOf(const MemoryFilePort::Call& call) {
  for (const DataFile file : AllDataFiles()) {
    const std::string name = DataFileName(file);
    if (call.name == name || call.name == TemporaryOf(name)) return file;
  }
  return std::nullopt;
}

// The operation the report names for a failed call.
FileOperation OperationOf(const MemoryFilePort::Call& call) {
  const std::pair<const char*, FileOperation> operations[] = {
      {"open-directory", FileOperation::kOpenDirectory},
      {"lock", FileOperation::kLockDirectory},
      {"test-read-only", FileOperation::kTestFileSystem},
      {"list", FileOperation::kReadDirectory},
      {"remove", FileOperation::kRemoveLeftover},
      {"create", FileOperation::kCreate},
      {"keep-permissions", FileOperation::kSetMode},
      {"write", FileOperation::kWrite},
      {"flush", FileOperation::kFlush},
      {"close", FileOperation::kClose},
      {"replace", FileOperation::kRename},
      {"sync", FileOperation::kSyncDirectory},
  };
  // A data file's name is tested before the writing; a temporary's is looked at to clear it up.
  if (call.operation == "look-up") {
    return FileOf(call) ? FileOperation::kTestName : FileOperation::kReadDirectory;
  }
  for (const auto& [name, operation] : operations) {
    if (call.operation == name) return operation;
  }
  ADD_FAILURE() << "no operation for " << call.operation;
  return FileOperation::kOpenDirectory;
}

MemoryEntry EntryOf(NameInfo::Kind kind) {
  MemoryEntry entry;
  entry.kind = kind;
  return entry;
}

MemoryEntry ReadOnlyFile() {
  MemoryEntry entry;
  entry.contents = "OLD";
  entry.readOnly = true;
  entry.permissions = 0444;
  return entry;
}

// Runs CreateDataFiles and returns the failure it ends with, or none.
std::optional<FileFailure> RunToFailure() {
  try {
    CreateDataFiles();
  } catch (const FileFailure& failure) {
    return failure;
  }
  return std::nullopt;
}

TEST(StagedFileSet, WritesEveryFileInFullBeforeAnyIsPutInPlace) {
  MemoryFilePort port;
  PlantOldSetAndLeftover(port);
  const FileContents expected = ExpectedNewFiles(49, 6);
  PrepareRun(49, 6);
  CreateDataFiles();
  EXPECT_EQ(port.Files(), Files(expected.begin(), expected.end()));

  std::vector<std::string> steps;
  for (const MemoryFilePort::Call& call : port.calls)
    steps.push_back(call.operation + " " + call.name);
  std::vector<std::string> order = {"open-directory .", "lock .", "test-read-only ."};
  const std::vector<std::string> names = {"LOTTO.SET",   "LOTTO.DEF",   "LOTTO.LST", "DEFAULT.LOT",
                                          "TICKET1.LOT", "TICKET2.LOT", "WHEEL.LST"};
  for (const std::string& name : names) order.push_back("look-up " + name);
  order.insert(order.end(),
               {"list .", std::string("look-up ") + kLeftover, std::string("remove ") + kLeftover});
  for (const std::string& name : names) {
    for (const char* step : {"create ", "keep-permissions ", "write ", "flush ", "close "}) {
      order.push_back(step + TemporaryOf(name));
    }
  }
  for (const std::string& name : names) order.push_back("replace " + name);
  order.insert(order.end(), {"sync .", "close-directory ."});
  EXPECT_EQ(steps, order);
}

TEST(StagedFileSet, EveryOperationFailedInTurnIsReportedWhereItFailedAndLeavesWholeFiles) {
  std::vector<MemoryFilePort::Call> cleanRun;
  {
    MemoryFilePort recorder;
    PlantOldSetAndLeftover(recorder);
    PrepareRun(49, 6);
    CreateDataFiles();
    cleanRun = recorder.calls;
  }
  const FileContents old = OldFiles();
  const FileContents fresh = ExpectedNewFiles(49, 6);
  bool replacesBegan = false;
  for (std::size_t failAt = 1; failAt < cleanRun.size(); ++failAt) {
    const MemoryFilePort::Call& failing = cleanRun[failAt - 1];
    SCOPED_TRACE(std::to_string(failAt) + ": " + failing.operation + " " + failing.name);
    replacesBegan = replacesBegan || failing.operation == "replace";
    MemoryFilePort faulty;
    PlantOldSetAndLeftover(faulty);
    faulty.failAt = failAt;
    PrepareRun(49, 6);

    const std::optional<FileFailure> failure = RunToFailure();
    ASSERT_TRUE(failure.has_value()) << "the run did not fail";
    const FileOperation operation = OperationOf(failing);
    EXPECT_EQ(failure->code, RuntimeErrorCode(faulty.failure.number, operation));
    EXPECT_EQ(failure->file, FileOf(failing));
    EXPECT_EQ(failure->operation, operation);
    EXPECT_NE(std::string(failure->what()).find("a scripted failure"), std::string::npos);

    for (const auto& [name, contents] : faulty.Files()) {
      if (name == kLeftover) continue;  // not cleared up when the run fails before its removal
      ASSERT_TRUE(old.contains(name)) << name << " left behind";
      if (replacesBegan) {
        EXPECT_TRUE(contents == old.at(name) || contents == fresh.at(name)) << name;
      } else {
        EXPECT_EQ(contents, old.at(name)) << name;
      }
    }
    for (const auto& [name, contents] : old) EXPECT_TRUE(faulty.entries.contains(name)) << name;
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
      {"a read-only data file", "LOTTO.SET", ReadOnlyFile(), 5, DataFile::kSettings,
       FileOperation::kRefuseReadOnly, "cannot replace LOTTO.SET: the file is read-only"},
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
    for (const MemoryFilePort::Call& call : port.calls) EXPECT_NE(call.operation, "create");
  }
}

TEST(StagedFileSet, AReplacedFilePassesOnItsPermissionsAndALinkNothing) {
  MemoryFilePort port;
  port.entries["LOTTO.SET"] = {NameInfo::Kind::kFile, "OLD", false, 0604};
  port.entries["LOTTO.DEF"] = {NameInfo::Kind::kLink, "", false, 0777};
  PrepareRun(40, 5);
  CreateDataFiles();

  std::map<std::string, std::vector<std::string>> byName;
  for (const MemoryFilePort::Call& call : port.calls) {
    if (call.operation != "create" && call.operation != "keep-permissions") continue;
    std::ostringstream step;
    step << call.operation << " ";
    if (call.permissions) {
      step << std::oct << *call.permissions;
    } else {
      step << "new";
    }
    byName[call.name].push_back(step.str());
  }
  EXPECT_EQ(byName[TemporaryOf("LOTTO.SET")],
            (std::vector<std::string>{"create 604", "keep-permissions 604"}));
  EXPECT_EQ(byName[TemporaryOf("LOTTO.DEF")], std::vector<std::string>{"create new"});
  EXPECT_EQ(byName[TemporaryOf("LOTTO.LST")], std::vector<std::string>{"create new"});
  EXPECT_EQ(port.entries["LOTTO.DEF"].kind, NameInfo::Kind::kFile);
  EXPECT_EQ(port.entries["LOTTO.SET"].permissions, 0604U);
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
      {"LOTTO.SET", false, "a data file itself"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(StagedFileSet::IsTemporaryName(row.name), row.temporary)
        << row.name << ": " << row.reason;
  }
}

}  // namespace
