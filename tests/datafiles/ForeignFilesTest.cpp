// What a run does with files under the program's names that no run of its user made (another
// user's, writable by others, with a hard link elsewhere, not a file at all), and what a failure
// of the commit that cannot be wholly rolled back says and leaves: on a directory in memory, as
// the user 1000, with another user 2000 planting.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DataFileSets.h"
#include "MemoryFilePort.h"
#include "datafiles/CommitRecord.h"
#include "datafiles/DataFiles.h"
#include "datafiles/FileFailure.h"
#include "datafiles/LotterySettings.h"
#include "datafiles/RunFileNames.h"
#include "support/ListedFiles.h"

namespace {

constexpr std::uint64_t kOther = 2000;
const char* const kRecord = ".lotto-setup-commit";
const char* const kBackRecord = ".lotto-setup-rollback";
const std::string kTemporary = ".lotto-setup-tmp.LOTTO.SET.1";
const std::string kBackup = ".lotto-setup-old.LOTTO.SET.1";
const std::string kTicketBackup = ".lotto-setup-old.TICKET1.LOT.1";

MemoryEntry FileOf(std::string contents, std::uint64_t owner = kOther,
                   FilePermissions permissions = 0644) {
  MemoryEntry entry;
  entry.contents = std::move(contents);
  entry.owner = owner;
  entry.group = owner;
  entry.permissions = permissions;
  return entry;
}

// A record with a checksum that matches, as only the program writes one.
MemoryEntry RecordOf(const CommitRecord& record, std::uint64_t owner = kOther,
                     FilePermissions permissions = 0644) {
  return FileOf(FormatCommitRecord(record), owner, permissions);
}

std::vector<std::string> Records(const FileContents& files) {
  std::vector<std::string> names;
  for (const auto& [name, contents] : files) {
    if (RecordNameOf(name)) names.push_back(name);
  }
  return names;
}

struct Plant {
  const char* name;
  std::function<void(MemoryDirectoryEntries&)> plant;
  std::vector<std::string> passedBy;  // the names the notices name
  // The user's own record, done with once nothing it names may be acted on.
  std::vector<std::string> removed = {};
};

TEST(ForeignFiles, NothingPlantedIsActedOnAndTheRunWritesItsOwnWholeSet) {
  const Plant plants[] = {
      {"another user's rollback record naming their backups and a link out",
       [](MemoryDirectoryEntries& entries) {
         entries[kBackRecord] =
             RecordOf({{Listed(DataFile::kSettings, kTemporary, kBackup),
                        Listed(DataFile::kDefaultSet, ".lotto-setup-tmp.LOTTO.DEF.1",
                               ".lotto-setup-old.LOTTO.DEF.1"),
                        Listed(DataFile::kTickets1, ".lotto-setup-tmp.TICKET1.LOT.1")}});
         entries[kBackup] = FileOf("/etc/passwd");
         entries[kBackup].kind = NameInfo::Kind::kLink;
         entries[".lotto-setup-old.LOTTO.DEF.1"] = FileOf("THEIR TEXT", kOther, 0444);
       },
       {kBackRecord}},
      {"another user's forward record with their open temporaries",
       [](MemoryDirectoryEntries& entries) {
         CommitRecord record;
         for (const DataFile file : DataFilesForRun(6)) {
           record.files.push_back(Listed(file, TemporaryName(file, "1")));
           entries[TemporaryName(file, "1")] = FileOf("THEIRS", kOther, 0666);
         }
         entries[kRecord] = RecordOf(record);
       },
       {kRecord}},
      {"the user's own record that others may write",
       [](MemoryDirectoryEntries& entries) {
         entries[kRecord] = RecordOf({{Listed(DataFile::kSettings, kTemporary)}}, 1000, 0666);
         entries[kTemporary] = FileOf("THEIRS", kOther, 0666);
       },
       {kRecord}},
      {"the user's own record with a hard link elsewhere",
       [](MemoryDirectoryEntries& entries) {
         entries[kRecord] = RecordOf({{Listed(DataFile::kSettings, kTemporary)}}, 1000);
         entries[kRecord].file = 77;
         entries["../elsewhere"] = entries[kRecord];
         entries[kTemporary] = FileOf("THEIRS", kOther, 0666);
       },
       {kRecord}},
      {"a pipe under the record's name",
       [](MemoryDirectoryEntries& entries) {
         entries[kRecord] = FileOf("");
         entries[kRecord].kind = NameInfo::Kind::kOther;
       },
       {kRecord}},
      {"the user's own record whose entries are another user's",
       [](MemoryDirectoryEntries& entries) {
         entries[kBackRecord] = RecordOf(
             {{Listed(DataFile::kSettings, kTemporary, kBackup),
               Listed(DataFile::kTickets1, ".lotto-setup-tmp.TICKET1.LOT.1", kTicketBackup)}},
             1000);
         entries[kBackup] = FileOf("THEIR SETTINGS");
         entries[kTicketBackup] = FileOf("THEIR TICKETS", kOther, 0666);
       },
       // Its files are neither old nor new by its own account: it is dropped.
       {kBackup, kTicketBackup, "dropped " + std::string(kBackRecord)},
       {kBackRecord}},
      {"another user's leftovers under the run's patterns",
       [](MemoryDirectoryEntries& entries) {
         entries[kTemporary] = FileOf("THEIRS", kOther, 0600);
         entries[kBackup] = FileOf("THEIRS", kOther, 0600);
       },
       {}},
  };
  for (const Plant& row : plants) {
    SCOPED_TRACE(row.name);
    MemoryFilePort port;
    for (const auto& [name, contents] : OldFiles()) port.entries[name] = FileOf(contents, 1000);
    row.plant(port.entries);
    MemoryDirectoryEntries planted;
    for (const auto& [name, entry] : port.entries) {
      if (!OldFiles().contains(name) &&
          std::find(row.removed.begin(), row.removed.end(), name) == row.removed.end()) {
        planted[name] = entry;
      }
    }
    PrepareRun(49, 6);
    CreateDataFiles(gLotterySettings);

    EXPECT_EQ(SetState(port.Files(), OldFiles(), ExpectedNewFiles(49, 6)), "new");
    for (const DataFile file : DataFilesForRun(6)) {
      const MemoryEntry& placed = port.entries.at(DataFileName(file));
      EXPECT_EQ(placed.kind, NameInfo::Kind::kFile) << DataFileName(file);
      EXPECT_EQ(placed.owner, 1000U) << DataFileName(file);
    }
    // Every planted name is as it was, and the notices name what was skipped.
    for (const auto& [name, entry] : planted) {
      ASSERT_TRUE(port.entries.contains(name)) << name << " removed";
      EXPECT_EQ(port.entries.at(name).contents, entry.contents) << name;
      EXPECT_EQ(port.entries.at(name).owner, entry.owner) << name;
      EXPECT_EQ(port.entries.at(name).kind, entry.kind) << name;
    }
    ASSERT_EQ(port.notices.size(), row.passedBy.size());
    for (std::size_t i = 0; i < row.passedBy.size(); ++i) {
      EXPECT_NE(port.notices[i].find(row.passedBy[i]), std::string::npos) << port.notices[i];
    }
  }
}

// A fault that strikes the calls `faulty` picks once `armed` has been seen: the rename onto
// `armed` fails and so do the calls chosen after it.
void RolledBackWhole(std::uint64_t owner);

struct DoubleFault {
  const char* name;
  const char* armed;  // the data file whose rename into place is refused first
  std::function<bool(const MemoryFilePort::Call&)> faulty;
  std::vector<std::string> back;  // placed before the first fault, and old again all the same
};

bool IsChange(const MemoryFilePort::Call& call) {
  return call.operation == "replace" || call.operation == "remove" || call.operation == "link" ||
         call.operation == "create" || call.operation == "write";
}

TEST(DoubleFaults, AFailureThatLeavesTheSetUnfinishedSaysRunAgainAndTheNextRunFinishesIt) {
  const DoubleFault rows[] = {
      {"two failed renames: the third file's and the first one's restore",
       "DEFAULT.LOT",
       [](const MemoryFilePort::Call& call) {
         return call.operation == "replace" && call.name == "LOTTO.SET";
       },
       {"LOTTO.DEF", "LOTTO.LST"}},
      {"a restoring rename that fails, the others restored all the same",
       "TICKET1.LOT",
       [](const MemoryFilePort::Call& call) {
         return call.operation == "replace" && call.name == "LOTTO.DEF";
       },
       {"LOTTO.SET", "LOTTO.LST", "DEFAULT.LOT"}},
      {"the file system read-only from the middle of the commit on",
       "DEFAULT.LOT",
       [](const MemoryFilePort::Call& call) { return IsChange(call); },
       {}},
  };
  for (const DoubleFault& row : rows) {
    SCOPED_TRACE(row.name);
    MemoryFilePort port;
    for (const auto& [name, contents] : OldFiles()) port.entries[name] = FileOf(contents, 1000);
    bool armed = false;
    port.before = [&](const MemoryFilePort::Call& call) {
      if (!armed && call.operation == "replace" && call.name == row.armed) {
        armed = true;
        port.failAt = port.calls.size();
      } else if (armed && row.faulty(call)) {
        port.failAt = port.calls.size();
      }
    };
    PrepareRun(49, 6);
    const FileFailure failure = RunExpectingFailure();
    // The failure that made the commit roll back is the one reported.
    EXPECT_EQ(failure.operation, FileOperation::kRename);
    EXPECT_EQ(failure.path, row.armed);
    EXPECT_EQ(failure.aftermath,
              "the set is not yet whole: run lotto-setup again in /memory to finish it");
    // Every file that could be restored was, whatever failed before it; the files after the
    // refused one were never replaced.
    const FileContents stopped = port.Files();
    std::vector<std::string> old = row.back;
    old.emplace_back("TICKET2.LOT");
    for (const std::string& file : old) {
      EXPECT_EQ(stopped.at(file), OldFiles().at(file)) << file;
    }
    ASSERT_FALSE(Records(stopped).empty()) << "the record went before the set was back";

    port.before = nullptr;
    port.failAt = 0;
    port.calls.clear();
    PrepareRun(49, 6, kOtherSeed);
    ASSERT_NO_THROW(CreateDataFiles(gLotterySettings));
    EXPECT_EQ(SetState(port.Files(), OldFiles(), ExpectedNewFiles(49, 6, kOtherSeed)), "new");
    EXPECT_EQ(LeftoversIn(port.Files()), std::vector<std::string>{});
  }
}

TEST(DoubleFaults, ARefusedRenameThatIsWhollyRolledBackSaysTheSetIsTheOldOne) {
  // The set the user's own, and another user's as root replaces it: the temporaries then carry
  // that user as their owner, and are the run's own all the same.
  for (const std::uint64_t owner : {std::uint64_t{1000}, kOther}) {
    SCOPED_TRACE("the old set owned by " + std::to_string(owner));
    RolledBackWhole(owner);
  }
}

void RolledBackWhole(std::uint64_t owner) {
  MemoryFilePort port;
  for (const auto& [name, contents] : OldFiles()) port.entries[name] = FileOf(contents, owner);
  port.before = [&](const MemoryFilePort::Call& call) {
    if (call.operation == "replace" && call.name == "TICKET1.LOT" && port.failAt == 0) {
      port.failAt = port.calls.size();
    }
  };
  PrepareRun(49, 6);
  const FileFailure failure = RunExpectingFailure();
  EXPECT_EQ(failure.aftermath, "the set is the old one");
  EXPECT_EQ(SetState(port.Files(), OldFiles(), ExpectedNewFiles(49, 6)), "old");
  EXPECT_EQ(LeftoversIn(port.Files()), std::vector<std::string>{});
}

TEST(RecoveryByName, ARecordIsFinishedWhereTheDirectoryCannotBeListedAndNotWithoutTheLock) {
  // A run stopped with three of its files in place: its record says forward.
  MemoryDirectoryEntries crashed;
  {
    MemoryFilePort port;
    for (const auto& [name, contents] : OldFiles()) port.entries[name] = FileOf(contents, 1000);
    port.before = [&](const MemoryFilePort::Call& call) {
      if (call.operation == "replace" && call.name == "DEFAULT.LOT") crashed = port.entries;
    };
    PrepareRun(49, 6);
    CreateDataFiles(gLotterySettings);
  }
  struct Row {
    const char* failing;
    FileOperation reported;
    const char* state;  // what this run leaves of the stopped run's set
    const char* aftermath;
  };
  const Row rows[] = {
      // Another run may hold the lock and be finishing the set: nothing is touched, and nothing
      // is claimed of it.
      {"lock", FileOperation::kLockDirectory, "mixed", ""},
      // The records are reached by name, and the stopped run's set finished before the failure.
      {"list", FileOperation::kReadDirectory, "new", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.failing);
    MemoryFilePort port;
    port.entries = crashed;
    port.before = [&, name = std::string(row.failing)](const MemoryFilePort::Call& call) {
      if (call.operation == name) port.failAt = port.calls.size();
    };
    PrepareRun(49, 6, kOtherSeed);
    const FileFailure failure = RunExpectingFailure();
    EXPECT_EQ(failure.operation, row.reported);
    EXPECT_EQ(failure.aftermath, row.aftermath);
    EXPECT_EQ(SetState(port.Files(), OldFiles(), ExpectedNewFiles(49, 6)).substr(0, 5), row.state);
    if (std::string(row.state) == "new") {
      EXPECT_EQ(LeftoversIn(port.Files()), std::vector<std::string>{});
    } else {
      for (const auto& [name, entry] : crashed) {
        EXPECT_EQ(port.entries.at(name).contents, entry.contents) << name << " changed";
      }
      EXPECT_EQ(port.entries.size(), crashed.size());
    }
  }
}

}  // namespace
