// What a run does with a record an earlier run of its user left, when the directory has changed
// since: another user's newer set written over it, a name that holds something else, a file lost
// to a power cut, every file numbered anew (a FAT file system mounted again, a copied directory),
// a record of the earlier format, a data file made read-only, a hard link planted under a backup's
// name, a temporary given a second name; and what a run leaves for the next when its record can
// be neither turned back nor removed. On a directory in memory, as the user 1000, with another
// user 2000.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DataFileSets.h"
#include "MemoryFilePort.h"
#include "datafiles/CommitRecord.h"
#include "datafiles/DataFiles.h"
#include "datafiles/FileFailure.h"
#include "datafiles/RunFileNames.h"
#include "datafiles/StagedFileSet.h"
#include "support/ListedFiles.h"

namespace {

constexpr std::uint64_t kUser = 1000;
constexpr std::uint64_t kOther = 2000;
constexpr std::uint64_t kOthersSeed = 5555;
const char* const kRecord = ".lotto-setup-commit";
const char* const kBackRecord = ".lotto-setup-rollback";

using Calls = std::vector<MemoryFilePort::Call>;

// The directory as a run of the user's over `entries` left it when it stopped dead just before
// the call `crashes` picks; `fails` picks calls that fail first (a refused rename, say).
MemoryDirectoryEntries Stopped(const MemoryDirectoryEntries& entries,
                               const std::function<bool(const MemoryFilePort::Call&)>& crashes,
                               const std::function<bool(const MemoryFilePort::Call&)>& fails = {},
                               std::uint64_t user = kUser) {
  MemoryDirectoryEntries crashed;
  bool stopped = false;
  MemoryFilePort port;
  port.user = user;
  port.entries = entries;
  port.before = [&](const MemoryFilePort::Call& call) {
    if (!stopped && crashes(call)) {
      crashed = port.entries;
      stopped = true;
    }
    if (fails && fails(call) && port.failAt == 0) port.failAt = port.calls.size();
  };
  PrepareRun(49, 6);
  try {
    CreateDataFiles(gLotterySettings);
  } catch (const FileFailure&) {
  }
  EXPECT_TRUE(stopped) << "the run never came to its stop";
  return crashed;
}

MemoryDirectoryEntries OldSetOf(std::uint64_t owner) {
  MemoryDirectoryEntries entries;
  for (const auto& [name, contents] : OldFiles()) {
    entries[name].contents = contents;
    entries[name].owner = owner;
  }
  return entries;
}

bool Is(const MemoryFilePort::Call& call, const char* operation, const std::string& name) {
  return call.operation == operation && call.name == name;
}

// True at the second call of `operation` on `name`: a rollback's rename back onto a data file.
std::function<bool(const MemoryFilePort::Call&)> Second(const char* operation, std::string name) {
  return [operation, name = std::move(name), seen = 0](const MemoryFilePort::Call& call) mutable {
    return Is(call, operation, name) && ++seen == 2;
  };
}

bool RefusedTicket1(const MemoryFilePort::Call& call) {
  return Is(call, "replace", "TICKET1.LOT");
}

// Another user's run wrote its whole set over whatever the names held: new files of theirs.
void OthersSetWritten(MemoryDirectoryEntries& entries) {
  std::uint64_t number = 9'000'000;
  for (const auto& [name, contents] : ExpectedNewFiles(49, 6, kOthersSeed)) {
    MemoryEntry entry;
    entry.contents = contents;
    entry.owner = kOther;
    entry.file = ++number;
    entries[name] = entry;
  }
}

// Every file given a new number, hard links kept together, as a file system that numbers its
// files afresh at each mount does.
void NumberedAnew(MemoryDirectoryEntries& entries) {
  std::map<std::uint64_t, std::uint64_t> renumbered;
  std::uint64_t next = 5'000'000;
  for (auto& [name, entry] : entries) {
    if (entry.file == 0) continue;
    if (!renumbered.contains(entry.file)) renumbered[entry.file] = ++next;
    entry.file = renumbered[entry.file];
  }
}

// The record rewritten in the earlier format, as an earlier version would have left it.
void InTheEarlierFormat(MemoryDirectoryEntries& entries) {
  const ParsedRecord parsed = ParseCommitRecord(entries.at(kRecord).contents);
  ASSERT_TRUE(parsed.complete.has_value());
  entries[kRecord].contents = FormatEarlierCommitRecord(*parsed.complete);
}

std::string TemporaryIn(const MemoryDirectoryEntries& entries, const std::string& data) {
  for (const auto& [name, entry] : entries) {
    if (TemporaryOf(name) && name.find("." + data + ".") != std::string::npos) return name;
  }
  return {};
}

std::string BackupIn(const std::string& record, DataFile file) {
  const ParsedRecord parsed = ParseCommitRecord(record);
  for (const RecordedFile& recorded : parsed.complete.value().files) {
    if (recorded.file == file) return recorded.backup.value_or("");
  }
  return {};
}

struct Found {
  const char* name;
  std::function<MemoryDirectoryEntries()> directory;  // the directory the next run finds
  const char* set;                                    // "old", "new", "theirs" afterwards
  std::vector<std::string> noticed;                   // what the notices name, in order
  int code = 0;                                       // the next run's failure, or 0
};

// The set a directory holds, of the three a test knows.
std::string StateOf(const FileContents& files) {
  const FileContents fresh = ExpectedNewFiles(49, 6);
  if (SetState(files, OldFiles(), fresh) == "old") return "old";
  if (SetState(files, OldFiles(), fresh) == "new") return "new";
  if (SetState(files, OldFiles(), ExpectedNewFiles(49, 6, kOthersSeed)) == "new") return "theirs";
  return SetState(files, OldFiles(), fresh);
}

TEST(RecordFound, TheNextRunActsOnlyOnWhatTheRecordMadeAndLeavesOneWholeSet) {
  const auto midRenames = [] {
    return Stopped(OldSetOf(kUser),
                   [](const auto& call) { return Is(call, "replace", "DEFAULT.LOT"); });
  };
  const Found rows[] = {
      {"a newer set of another user's written over a commit stopped in its renames",
       [&] {
         MemoryDirectoryEntries entries = midRenames();
         OthersSetWritten(entries);
         return entries;
       },
       "theirs",
       {std::string("dropped ") + kRecord}},
      {"another user's files where a rollback of a first run would remove new ones",
       [&] {
         // A first run: no old file at all; the rename of TICKET1.LOT refused, and the run
         // stopped in its rollback before it removed the first new file.
         MemoryDirectoryEntries entries = Stopped(
             {}, [](const auto& call) { return Is(call, "remove", "LOTTO.SET"); }, RefusedTicket1);
         OthersSetWritten(entries);
         return entries;
       },
       "theirs",
       {std::string("dropped ") + kBackRecord}},
      {"a temporary whose name a power cut lost before any rename",
       [&] {
         MemoryDirectoryEntries entries = Stopped(
             OldSetOf(kUser), [](const auto& call) { return Is(call, "replace", "LOTTO.SET"); });
         entries.erase(TemporaryIn(entries, "TICKET2.LOT"));
         return entries;
       },
       "old",
       {}},
      {"every file numbered anew since",
       [&] {
         MemoryDirectoryEntries entries = midRenames();
         NumberedAnew(entries);
         return entries;
       },
       "new",
       {}},
      {"a rollback stopped halfway, every file numbered anew since",
       [&] {
         MemoryDirectoryEntries entries =
             Stopped(OldSetOf(kUser), Second("replace", "LOTTO.DEF"), RefusedTicket1);
         NumberedAnew(entries);
         return entries;
       },
       "old",
       {}},
      {"a record of the earlier format",
       [&] {
         MemoryDirectoryEntries entries = midRenames();
         InTheEarlierFormat(entries);
         return entries;
       },
       "new",
       {}},
      {"a data file made read-only since: the checks come first, and nothing changes",
       [&] {
         MemoryDirectoryEntries entries = midRenames();
         entries["TICKET2.LOT"].replaceable = Replaceability::kReadOnly;
         return entries;
       },
       "mixed",
       {},
       5},
  };
  for (const Found& row : rows) {
    SCOPED_TRACE(row.name);
    const MemoryDirectoryEntries found = row.directory();
    MemoryFilePort port;
    port.entries = found;
    port.user = kUser;
    PrepareRun(49, 6, kOtherSeed);
    int code = 0;
    try {
      const StagedFileSet set(port, DataFilesForRun(6));
    } catch (const FileFailure& failure) {
      code = failure.code;
    }
    EXPECT_EQ(code, row.code);
    EXPECT_EQ(StateOf(port.Files()).substr(0, 5), std::string(row.set).substr(0, 5));
    ASSERT_EQ(port.notices.size(), row.noticed.size()) << ::testing::PrintToString(port.notices);
    for (std::size_t i = 0; i < row.noticed.size(); ++i) {
      EXPECT_NE(port.notices[i].find(row.noticed[i]), std::string::npos) << port.notices[i];
    }
    if (row.code != 0) {
      // Stopped by a check: every name as it was.
      std::map<std::string, std::string> before;
      for (const auto& [name, entry] : found) before[name] = entry.contents;
      EXPECT_EQ(port.Files(), before);
      continue;
    }
    // Nothing of the record's is left, and nothing of another user's was touched.
    EXPECT_EQ(LeftoversIn(port.Files()), std::vector<std::string>{});
    for (const auto& [name, entry] : found) {
      if (entry.owner != kOther) continue;
      ASSERT_TRUE(port.entries.contains(name)) << name << " of theirs removed";
      EXPECT_EQ(port.entries.at(name).contents, entry.contents) << name;
      EXPECT_EQ(port.entries.at(name).file, entry.file) << name << " replaced";
    }
  }
}

TEST(RecordFound, AHardLinkPlantedUnderABackupsNameIsNeverPutInPlace) {
  // Root's run (the user 0) whose rollback put LOTTO.SET back and then stopped; another user then
  // made a hard link, under that backup's name, to a file of root's elsewhere.
  MemoryDirectoryEntries entries =
      Stopped(OldSetOf(0), Second("replace", "LOTTO.DEF"), RefusedTicket1, 0);
  ASSERT_TRUE(entries.contains(kBackRecord));
  const std::string backup = BackupIn(entries.at(kBackRecord).contents, DataFile::kSettings);
  ASSERT_FALSE(entries.contains(backup)) << "LOTTO.SET was not back yet";
  MemoryEntry outside;
  outside.contents = "ROOT'S FILE ELSEWHERE";
  outside.owner = 0;
  outside.file = 77;
  entries["../elsewhere"] = outside;
  entries[backup] = outside;

  MemoryFilePort port;
  port.user = 0;
  port.entries = entries;
  PrepareRun(49, 6, kOtherSeed);
  const StagedFileSet set(port, DataFilesForRun(6));
  EXPECT_EQ(StateOf(port.Files()), "old");
  EXPECT_NE(port.entries.at("LOTTO.SET").file, 77U);
  ASSERT_TRUE(port.entries.contains(backup));
  EXPECT_EQ(port.entries.at(backup).file, 77U);
  for (const MemoryFilePort::Call& call : port.calls) {
    EXPECT_FALSE((call.operation == "replace" || call.operation == "remove") && call.name == backup)
        << call.operation << " " << call.name;
  }
}

TEST(RecordFound, AFailedFlushOfTheDirectorySaysWhatItLeavesAndTheNextRunFinishesIt) {
  struct Row {
    const char* name;
    int sync;             // which flush of the directory fails, counted from 1
    bool refuseRename;    // a rename is refused first, so that the commit rolls back
    const char* left;     // what the failure says of the set
    const char* setLeft;  // the set right after the failure
  };
  const Row rows[] = {
      {"before the record", 1, false, "the set is the old one", "old"},
      {"after the record", 2, false, "run lotto-setup again in /memory", "old"},
      {"after the renames", 3, false, "run lotto-setup again in /memory", "new"},
      {"after the record is turned back", 3, true, "run lotto-setup again in /memory", "mixed"},
      {"after the old files are back", 4, true, "run lotto-setup again in /memory", "old"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MemoryFilePort port;
    port.entries = OldSetOf(kUser);
    int syncs = 0;
    port.before = [&](const MemoryFilePort::Call& call) {
      if (call.operation == "sync" && ++syncs == row.sync) port.failAt = port.calls.size();
      if (row.refuseRename && RefusedTicket1(call) && port.failAt == 0) {
        port.failAt = port.calls.size();
      }
    };
    PrepareRun(49, 6);
    const FileFailure failure = RunExpectingFailure();
    EXPECT_NE(failure.aftermath.find(row.left), std::string::npos) << failure.aftermath;
    EXPECT_EQ(StateOf(port.Files()).substr(0, 5), row.setLeft);

    port.failAt = 0;
    port.before = {};
    PrepareRun(49, 6, kOtherSeed);
    CreateDataFiles(gLotterySettings);
    EXPECT_EQ(SetState(port.Files(), OldFiles(), ExpectedNewFiles(49, 6, kOtherSeed)), "new");
    EXPECT_EQ(LeftoversIn(port.Files()), std::vector<std::string>{});
  }
}

TEST(RecordFound, AFailedLookSaysOfTheSetOnlyWhatARecordLeaves) {
  struct Row {
    const char* name;
    bool cutOffRecord;    // a record cut off while written is there
    const char* failing;  // the call that fails: its operation and name
    const char* failingOn;
    const char* aftermath;  // what the failure says of the set
  };
  const Row rows[] = {
      // No record at all: nothing is claimed of a set nobody left unfinished.
      {"the look for a record where there is none", false, "look-up", kRecord, ""},
      // Nothing was renamed under a record cut off while written: the set is old.
      {"the removal of a cut-off record's temporary", true, "remove",
       ".lotto-setup-tmp.LOTTO.SET.77", "the set is the old one"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MemoryFilePort port;
    port.entries = OldSetOf(kUser);
    if (row.cutOffRecord) {
      port.entries[".lotto-setup-tmp.LOTTO.SET.77"].contents = "NEW BUT NOT PLACED";
      const std::string whole =
          FormatCommitRecord({{Listed(DataFile::kSettings, ".lotto-setup-tmp.LOTTO.SET.77"),
                               Listed(DataFile::kSetList, ".lotto-setup-tmp.LOTTO.LST.77")}});
      port.entries[kRecord].contents = whole.substr(0, whole.find("LOTTO.LST") + 5);
    }
    port.before = [&](const MemoryFilePort::Call& call) {
      if (Is(call, row.failing, row.failingOn) && port.failAt == 0) {
        port.failAt = port.calls.size();
      }
    };
    PrepareRun(49, 6);
    const FileFailure failure = RunExpectingFailure();
    EXPECT_EQ(failure.aftermath, row.aftermath);
    EXPECT_EQ(StateOf(port.Files()), "old");
  }
}

// A second name of `name` outside the directory, as anyone who may read a file of the user's and
// write elsewhere on its file system can make.
void LinkedFromElsewhere(MemoryDirectoryEntries& entries, const std::string& name) {
  MemoryEntry& entry = entries.at(name);
  if (entry.file == 0) entry.file = 8'000'001;
  entries["../elsewhere"] = entry;
}

// The refused rename rolls the commit back, but the record cannot be renamed to the rollback
// record's name: it still says forward, and forward needs every temporary not yet in place.
TEST(RecordFound, ARecordThatCannotBeTurnedBackKeepsItsTemporariesForTheNextRun) {
  MemoryFilePort port;
  port.entries = OldSetOf(kUser);
  port.before = [&](const MemoryFilePort::Call& call) {
    if (RefusedTicket1(call) || Is(call, "replace", kBackRecord)) port.failAt = port.calls.size();
  };
  PrepareRun(49, 6);
  const FileFailure failure = RunExpectingFailure();
  EXPECT_NE(failure.aftermath.find("the set is not yet whole"), std::string::npos)
      << failure.aftermath;
  ASSERT_TRUE(port.entries.contains(kRecord));
  const ParsedRecord parsed = ParseCommitRecord(port.entries.at(kRecord).contents);
  ASSERT_TRUE(parsed.complete.has_value());
  const FileContents fresh = ExpectedNewFiles(49, 6);
  for (const RecordedFile& recorded : parsed.complete->files) {
    const std::string name = DataFileName(recorded.file);
    if (port.entries.at(name).contents == fresh.at(name)) continue;  // in place already
    ASSERT_TRUE(port.entries.contains(recorded.temporary)) << recorded.temporary << " removed";
    EXPECT_EQ(port.entries.at(recorded.temporary).contents, fresh.at(name));
  }

  // The next run takes the record up: every temporary is there, so the set goes forward.
  port.failAt = 0;
  port.before = {};
  PrepareRun(49, 6, kOtherSeed);
  { const StagedFileSet set(port, DataFilesForRun(6)); }
  EXPECT_EQ(StateOf(port.Files()), "new");
  EXPECT_EQ(LeftoversIn(port.Files()), std::vector<std::string>{});
}

// A temporary the record names, with the new bytes but a second name elsewhere, is not a file the
// run made as it stands: renamed into place, the data file would be that other file too. It is
// left alone, and the set goes back to the old one, which it can.
TEST(RecordFound, ARecordedTemporaryWithASecondNameIsNeverPutInPlace) {
  MemoryDirectoryEntries entries =
      Stopped(OldSetOf(kUser), [](const auto& call) { return Is(call, "replace", "DEFAULT.LOT"); });
  const std::string temporary = TemporaryIn(entries, "TICKET1.LOT");
  ASSERT_FALSE(temporary.empty());
  LinkedFromElsewhere(entries, temporary);
  const std::uint64_t linked = entries.at(temporary).file;

  MemoryFilePort port;
  port.user = kUser;
  port.entries = entries;
  PrepareRun(49, 6, kOtherSeed);
  { const StagedFileSet set(port, DataFilesForRun(6)); }
  EXPECT_EQ(StateOf(port.Files()), "old");
  EXPECT_NE(port.entries.at("TICKET1.LOT").file, linked);
  // Still there under its name, as it was: neither renamed nor removed as a leftover.
  ASSERT_TRUE(port.entries.contains(temporary));
  EXPECT_EQ(port.entries.at(temporary).file, linked);
  ASSERT_EQ(port.notices.size(), 1U) << ::testing::PrintToString(port.notices);
  EXPECT_NE(port.notices[0].find("left alone: " + temporary), std::string::npos) << port.notices[0];
  EXPECT_FALSE(port.entries.contains(kRecord));
}

TEST(RecordFound, ALeftoverTemporaryWithASecondNameIsKept) {
  MemoryFilePort port;
  port.user = kUser;
  port.entries = OldSetOf(kUser);
  const std::string temporary = ".lotto-setup-tmp.TICKET1.LOT.77";
  port.entries[temporary].contents = "A FILE OF THE USER'S WITH TWO NAMES";
  LinkedFromElsewhere(port.entries, temporary);
  port.entries[".lotto-setup-tmp.LOTTO.SET.78"].contents = "A LEFTOVER WITH ONE NAME";
  PrepareRun(49, 6);
  CreateDataFiles(gLotterySettings);
  EXPECT_EQ(SetState(port.Files(), OldFiles(), ExpectedNewFiles(49, 6)), "new");
  // The one with one name was the user's leftover, and went.
  EXPECT_EQ(LeftoversIn(port.Files()), std::vector<std::string>{temporary});
  EXPECT_EQ(port.entries.at(temporary).contents, "A FILE OF THE USER'S WITH TWO NAMES");
}

// A recovery that has put every file in place and then cannot remove the record leaves the new
// set, and says so: nothing is left for the next run but leftovers.
TEST(RecordFound, ARecoveryThatCannotRemoveItsRecordSaysTheSetIsTheNewOne) {
  MemoryFilePort port;
  port.user = kUser;
  port.entries =
      Stopped(OldSetOf(kUser), [](const auto& call) { return Is(call, "replace", "DEFAULT.LOT"); });
  ASSERT_TRUE(port.entries.contains(kRecord));
  port.before = [&](const MemoryFilePort::Call& call) {
    if (Is(call, "remove", kRecord) && port.failAt == 0) port.failAt = port.calls.size();
  };
  PrepareRun(49, 6, kOtherSeed);
  const FileFailure failure = RunExpectingFailure();
  EXPECT_EQ(failure.aftermath, "the set is the new one");
  EXPECT_EQ(StateOf(port.Files()), "new");
}

}  // namespace
