// The commit of the data file set, on a directory in memory, stopped dead (the directory left as
// it stood just before an operation, nothing cleaned up) at every operation: of a run, of the
// rollback after a refused rename, and of the next run's recovery of either, each in turn. Once
// a run has looked, the set is wholly the one the record said (new once the record was whole,
// old before, and old once the record had rolled back) and nothing of the stopped runs is left.
// Also: records that do not hold what a record of the program's holds move nothing, and a stale
// record the user may not remove is left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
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

const char* const kLeftover = ".lotto-setup-tmp.TICKET1.LOT.99";
const char* const kRecord = ".lotto-setup-commit";
const char* const kBackRecord = ".lotto-setup-rollback";
const char* const kStaleTemporary = ".lotto-setup-tmp.LOTTO.SET.4711";

struct Setting {
  const char* name;
  bool links;            // the file system has hard links
  bool listable;         // the user may list the directory
  bool staleRecord;      // another user's record, which may not be removed, holds the plain name
  bool partOld = false;  // the earlier set lacks two of the files, which are new to this run
};

// The earlier set the directory holds before a run.
FileContents OldSetFor(const Setting& setting) {
  FileContents old = OldFiles();
  if (setting.partOld) {
    old.erase("LOTTO.DEF");
    old.erase("WHEEL.LST");
  }
  return old;
}

void PrintTo(const Setting& setting, std::ostream* out) {
  *out << setting.name;
}

// The directory before a run: an earlier set, a killed run's temporary, and for one setting a
// record and a temporary of another user's that hold this run's own names.
MemoryDirectoryEntries Planted(const Setting& setting) {
  MemoryDirectoryEntries entries;
  for (const auto& [name, contents] : OldSetFor(setting)) entries[name].contents = contents;
  entries[kLeftover].contents = " 1  2";
  if (setting.staleRecord) {
    MemoryEntry record;
    record.contents = FormatCommitRecord({{Listed(DataFile::kSettings, kStaleTemporary)}});
    record.replaceable = Replaceability::kAnotherUsers;
    entries[kRecord] = record;
    MemoryEntry temporary;
    temporary.contents = "NOT THIS RUN'S";
    temporary.replaceable = Replaceability::kAnotherUsers;
    entries[kStaleTemporary] = temporary;
  }
  return entries;
}

// What may stay after every run: what the user may not remove.
std::vector<std::string> LeftAlone(const Setting& setting) {
  if (!setting.staleRecord) return {};
  return {kRecord, kStaleTemporary};
}

// A directory in memory changes only by these; stopped before any other call, it is as it is
// stopped before the next of these (a flush changes nothing here: memory is never cut off), so
// only these are points worth stopping at.
bool ChangesTheDirectory(const MemoryFilePort::Call& call) {
  constexpr std::string_view kChanging[] = {"create", "keep-attributes", "write",
                                            "link",   "replace",         "remove"};
  return std::any_of(std::begin(kChanging), std::end(kChanging),
                     [&call](std::string_view operation) { return call.operation == operation; });
}

std::vector<std::string> Records(const FileContents& files) {
  std::vector<std::string> names;
  for (const auto& [name, contents] : files) {
    if (RecordNameOf(name)) names.push_back(name);
  }
  return names;
}

class CommitCrash : public ::testing::TestWithParam<Setting> {
 protected:
  void SetUp() override {
    old_ = OldSetFor(GetParam());
    fresh_ = ExpectedNewFiles(49, 6);
  }

  static void Configure(MemoryFilePort& port, const MemoryDirectoryEntries& entries) {
    port.entries = entries;
    port.linksSupported = GetParam().links;
    port.listable = GetParam().listable;
  }

  // A whole run over `entries` with the first seed; `failAt` fails that call. Returns its calls
  // and, when `crashAt` is given, the directory as it stood just before that call.
  static std::vector<MemoryFilePort::Call> Run(const MemoryDirectoryEntries& entries,
                                               std::size_t failAt, std::size_t crashAt,
                                               MemoryDirectoryEntries* crashed) {
    MemoryFilePort port;
    Configure(port, entries);
    port.failAt = failAt;
    port.before = [&](const MemoryFilePort::Call&) {
      if (crashed != nullptr && port.calls.size() == crashAt) *crashed = port.entries;
    };
    PrepareRun(49, 6);
    try {
      CreateDataFiles(gLotterySettings);
    } catch (const FileFailure&) {
    }
    return port.calls;
  }

  // What the next run does before it writes anything: it finishes the records it finds, checks
  // the names and clears the leftovers up. `crashAt` stops it as above.
  static std::vector<MemoryFilePort::Call> Recover(const MemoryDirectoryEntries& entries,
                                                   FileContents& after, std::size_t crashAt = 0,
                                                   MemoryDirectoryEntries* crashed = nullptr) {
    MemoryFilePort port;
    Configure(port, entries);
    port.before = [&](const MemoryFilePort::Call&) {
      if (crashed != nullptr && port.calls.size() == crashAt) *crashed = port.entries;
    };
    try {
      const StagedFileSet set(port, DataFilesForRun(6));
    } catch (const FileFailure& failure) {
      ADD_FAILURE() << "the recovery failed: " << failure.what();
    }
    after = port.Files();
    return port.calls;
  }

  // The next run finds the set `expected` ("old" or "new"), and so does one after a crash at
  // any moment of that run; nothing but what the user may not remove is left.
  void ExpectRecoveredTo(const MemoryDirectoryEntries& crashed, const std::string& expected) {
    FileContents after;
    const std::vector<MemoryFilePort::Call> recovery = Recover(crashed, after);
    CheckRecovered(crashed, after, expected);
    for (std::size_t crashAt = 1; crashAt <= recovery.size(); ++crashAt) {
      if (!ChangesTheDirectory(recovery[crashAt - 1])) continue;
      SCOPED_TRACE("and the recovery stopped before " + recovery[crashAt - 1].operation + " " +
                   recovery[crashAt - 1].name);
      MemoryDirectoryEntries again;
      FileContents ignored;
      (void)Recover(crashed, ignored, crashAt, &again);
      FileContents afterAgain;
      (void)Recover(again, afterAgain);
      CheckRecovered(crashed, afterAgain, expected);
      if (HasFailure()) return;
    }
  }

  void CheckRecovered(const MemoryDirectoryEntries& before, const FileContents& after,
                      const std::string& expected) const {
    EXPECT_EQ(SetState(after, old_, fresh_), expected);
    if (GetParam().listable) {
      EXPECT_EQ(LeftoversIn(after), LeftAlone(GetParam()));
      return;
    }
    // Without a listing, other runs' leftovers that no record names cannot be found; records
    // are found by name, and whatever they name is cleared.
    EXPECT_EQ(Records(after), std::vector<std::string>{});
    std::vector<std::string> named;
    for (const std::string& record : Records(FilesOf(before))) {
      const ParsedRecord parsed = ParseCommitRecord(before.at(record).contents);
      named.insert(named.end(), parsed.leftovers.begin(), parsed.leftovers.end());
      if (!parsed.complete) continue;
      for (const RecordedFile& file : parsed.complete->files) {
        named.push_back(file.temporary);
        if (file.backup) named.push_back(*file.backup);
      }
    }
    for (const std::string& name : LeftoversIn(after)) {
      EXPECT_TRUE(before.contains(name)) << name << " made by the recovery";
      EXPECT_EQ(std::count(named.begin(), named.end(), name), 0) << name << " named, yet left";
    }
  }

  FileContents old_;    // the set before the runs
  FileContents fresh_;  // the set the runs write

  static FileContents FilesOf(const MemoryDirectoryEntries& entries) {
    FileContents files;
    for (const auto& [name, entry] : entries) files[name] = entry.contents;
    return files;
  }
};

// The 1-based number of the first call of `operation` on `name` after call `after`; 0 if none.
std::size_t CallNumber(const std::vector<MemoryFilePort::Call>& calls, const std::string& operation,
                       const std::string& name = "", std::size_t after = 0) {
  for (std::size_t i = after; i < calls.size(); ++i) {
    if (calls[i].operation == operation && (name.empty() || calls[i].name == name)) return i + 1;
  }
  return 0;
}

// The name the run gave its record, plain or (where a stale record holds the plain one) numbered:
// the last it tried.
std::string RecordMade(const std::vector<MemoryFilePort::Call>& calls, const std::string& plain) {
  std::string made = plain;
  for (const MemoryFilePort::Call& call : calls) {
    if ((call.operation == "create" || call.operation == "replace") &&
        call.name.starts_with(plain)) {
      made = call.name;
    }
  }
  return made;
}

TEST_P(CommitCrash, StoppedAtEveryOperationOfARunTheNextRunFindsOneWholeSet) {
  const MemoryDirectoryEntries planted = Planted(GetParam());
  const std::vector<MemoryFilePort::Call> run = Run(planted, 0, 0, nullptr);
  const std::string record = RecordMade(run, kRecord);
  const std::size_t recordWritten = CallNumber(run, "write", record);
  ASSERT_NE(recordWritten, 0U);
  for (std::size_t crashAt = 1; crashAt <= run.size(); ++crashAt) {
    if (!ChangesTheDirectory(run[crashAt - 1])) continue;
    SCOPED_TRACE("stopped before " + run[crashAt - 1].operation + " " + run[crashAt - 1].name);
    MemoryDirectoryEntries crashed;
    (void)Run(planted, 0, crashAt, &crashed);
    ExpectRecoveredTo(crashed, crashAt > recordWritten ? "new" : "old");
    if (HasFailure()) return;
  }
}

TEST_P(CommitCrash, ARefusedRenameRollsTheSetBackAndSoDoesAnyStopOnTheWay) {
  const MemoryDirectoryEntries planted = Planted(GetParam());
  const std::vector<MemoryFilePort::Call> clean = Run(planted, 0, 0, nullptr);
  std::size_t placing = CallNumber(clean, "replace", "LOTTO.SET");
  ASSERT_NE(placing, 0U);
  for (const std::string refused : {"LOTTO.SET", "TICKET1.LOT", "WHEEL.LST"}) {
    SCOPED_TRACE("the rename onto " + refused + " refused");
    const std::size_t failAt = CallNumber(clean, "replace", refused, placing - 1);
    ASSERT_NE(failAt, 0U);

    MemoryFilePort port;
    Configure(port, planted);
    port.failAt = failAt;
    PrepareRun(49, 6);
    const FileFailure failure = RunExpectingFailure();
    EXPECT_EQ(failure.operation, FileOperation::kRename);
    EXPECT_EQ(failure.path, refused);
    EXPECT_EQ(SetState(port.Files(), old_, fresh_), "old");
    if (GetParam().listable) {
      EXPECT_EQ(LeftoversIn(port.Files()), LeftAlone(GetParam()));
    }
    const std::vector<MemoryFilePort::Call> failed = port.calls;

    // Before the record's rename it still says forward, and the next run goes on forward.
    const std::string back = RecordMade(failed, kBackRecord);
    const std::size_t turned = CallNumber(failed, "replace", back, failAt);
    ASSERT_NE(turned, 0U);
    for (std::size_t crashAt = failAt + 1; crashAt <= failed.size(); ++crashAt) {
      if (!ChangesTheDirectory(failed[crashAt - 1])) continue;
      SCOPED_TRACE("stopped before " + failed[crashAt - 1].operation + " " +
                   failed[crashAt - 1].name);
      MemoryDirectoryEntries crashed;
      (void)Run(planted, failAt, crashAt, &crashed);
      ExpectRecoveredTo(crashed, crashAt > turned ? "old" : "new");
      if (HasFailure()) return;
    }
    placing = failAt;
  }
}

// What a look at the directory that changes nothing foresees for each record (CourseOf) is what
// the next run does with it: at every stop of a run, and of a rollback after a refused rename.
TEST_P(CommitCrash, AtEveryStopALookForeseesTheWayTheNextRunGoesAndChangesNothing) {
  const MemoryDirectoryEntries planted = Planted(GetParam());
  const std::vector<MemoryFilePort::Call> clean = Run(planted, 0, 0, nullptr);
  const std::size_t refused =
      CallNumber(clean, "replace", "TICKET1.LOT", CallNumber(clean, "replace", "LOTTO.SET"));
  ASSERT_NE(refused, 0U);
  for (const std::size_t failAt : {std::size_t{0}, refused}) {
    const std::vector<MemoryFilePort::Call> run = Run(planted, failAt, 0, nullptr);
    for (std::size_t crashAt = 1; crashAt <= run.size(); ++crashAt) {
      if (!ChangesTheDirectory(run[crashAt - 1])) continue;
      SCOPED_TRACE("stopped before " + run[crashAt - 1].operation + " " + run[crashAt - 1].name +
                   (failAt != 0 ? ", a rename refused" : ""));
      MemoryDirectoryEntries crashed;
      (void)Run(planted, failAt, crashAt, &crashed);

      std::vector<CommitJournal::Course> foreseen;
      {
        MemoryFilePort look;
        Configure(look, crashed);
        std::unique_ptr<PortDirectory> directory;
        ASSERT_FALSE(look.OpenDirectory(directory).Failed());
        std::vector<std::string> names;
        bool listed = false;
        ASSERT_FALSE(directory->ListNames(names, listed).Failed());
        CommitJournal journal(look, *directory, "");
        for (const std::string& name : CommitJournal::RecordNames(listed ? &names : nullptr)) {
          const CommitJournal::Course course = journal.CourseOf(name).course;
          // The stale record of another user's run, which no run touches.
          if (course != CommitJournal::Course::kNone && course != CommitJournal::Course::kKept) {
            foreseen.push_back(course);
          }
        }
        for (const MemoryFilePort::Call& call : look.calls) {
          EXPECT_FALSE(ChangesTheDirectory(call)) << call.operation << " " << call.name;
        }
        EXPECT_EQ(look.Files(), FilesOf(crashed));
        EXPECT_EQ(look.notices, std::vector<std::string>{});
      }
      FileContents after;
      (void)Recover(crashed, after);
      const std::string state = SetState(after, old_, fresh_);
      ASSERT_LE(foreseen.size(), 1U);
      if (foreseen.empty()) {
        EXPECT_EQ(state, "old") << "no record, and the set is not the old one";
      } else if (foreseen.front() == CommitJournal::Course::kRollForward) {
        EXPECT_EQ(state, "new");
      } else {
        EXPECT_EQ(state, "old");
        EXPECT_TRUE(foreseen.front() == CommitJournal::Course::kRollBack ||
                    foreseen.front() == CommitJournal::Course::kFinishRollback ||
                    foreseen.front() == CommitJournal::Course::kRemoveCutOff)
            << static_cast<int>(foreseen.front());
      }
      if (HasFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Directories, CommitCrash,
    ::testing::Values(
        Setting{"Links", true, true, false},
        // Each old file is renamed to its backup name just before its new one takes its place.
        Setting{"NoLinks", false, true, false},
        // Written and searched but not read: records are found by their plain names alone.
        Setting{"Unlistable", true, false, false},
        Setting{"UnlistableWithoutLinks", false, false, false},
        // Its record and temporary hold this run's own names, which then take numbers.
        Setting{"StaleRecordOfAnotherUser", true, true, true},
        // Two files are new to the directory: the rollback removes them again.
        Setting{"PartOfTheSetNew", true, true, false, true},
        Setting{"PartOfTheSetNewWithoutLinks", false, true, false, true}),
    [](const auto& row) { return std::string(row.param.name); });

class RecoveryRollingBack : public ::testing::TestWithParam<bool> {};

TEST_P(RecoveryRollingBack, ARecoveryThatCannotRollForwardRollsTheSetBack) {
  const bool links = GetParam();
  // A run stopped with three of its files in place.
  MemoryDirectoryEntries crashed;
  {
    MemoryFilePort port;
    port.entries = Planted({"", links, true, false});
    port.linksSupported = links;
    port.before = [&](const MemoryFilePort::Call& call) {
      if (call.operation == "replace" && call.name == "DEFAULT.LOT") crashed = port.entries;
    };
    PrepareRun(49, 6);
    CreateDataFiles(gLotterySettings);
  }
  FileContents stopped;
  for (const auto& [name, entry] : crashed) stopped[name] = entry.contents;
  ASSERT_EQ(SetState(stopped, OldFiles(), ExpectedNewFiles(49, 6)).substr(0, 5), "mixed");

  // The next run takes the commit up, and the rename of the sixth file is refused.
  MemoryFilePort next;
  next.entries = crashed;
  next.linksSupported = links;
  next.before = [&](const MemoryFilePort::Call& call) {
    if (call.operation == "replace" && call.name == "TICKET2.LOT" && next.failAt == 0) {
      next.failAt = next.calls.size();
    }
  };
  PrepareRun(49, 6, kOtherSeed);
  const FileFailure failure = RunExpectingFailure();
  EXPECT_EQ(failure.operation, FileOperation::kRename);
  EXPECT_EQ(failure.path, "TICKET2.LOT");
  EXPECT_EQ(SetState(next.Files(), OldFiles(), ExpectedNewFiles(49, 6)), "old");
  EXPECT_EQ(LeftoversIn(next.Files()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Links, RecoveryRollingBack, ::testing::Bool(),
                         [](const auto& row) { return row.param ? "Links" : "NoLinks"; });

TEST(CommitJournal, ARecordCutOffWhileWrittenIsIgnoredAndWhatItNamesRemoved) {
  // Only the record names them: the directory cannot be listed.
  MemoryFilePort port;
  port.listable = false;
  for (const auto& [name, contents] : OldFiles()) port.entries[name].contents = contents;
  const std::string temporary = ".lotto-setup-tmp.LOTTO.SET.77";
  const std::string backup = ".lotto-setup-old.LOTTO.SET.77";
  port.entries[temporary].contents = "NEW BUT NOT PLACED";
  // The backup is a hard link of the data file.
  port.entries["LOTTO.SET"].file = 77;
  port.entries[backup] = port.entries["LOTTO.SET"];
  const std::string whole =
      FormatCommitRecord({{Listed(DataFile::kSettings, temporary, backup),
                           Listed(DataFile::kSetList, ".lotto-setup-tmp.LOTTO.LST.77")}});
  // Cut in the second file line: the first is whole.
  port.entries[kRecord].contents = whole.substr(0, whole.find("LOTTO.LST") + 20);
  PrepareRun(49, 6);
  CreateDataFiles(gLotterySettings);
  for (const std::string& name : {temporary, backup, std::string(kRecord)}) {
    EXPECT_FALSE(port.entries.contains(name)) << name;
  }
  EXPECT_EQ(SetState(port.Files(), OldFiles(), ExpectedNewFiles(49, 6)), "new");
}

TEST(CommitJournal, WithoutLinksEachOldFileMovesAsideJustBeforeItsNewOneGoesInPlace) {
  MemoryFilePort port;
  port.entries = Planted({"", false, true, false});
  port.linksSupported = false;
  PrepareRun(49, 6);
  CreateDataFiles(gLotterySettings);
  std::vector<std::string> renames;
  for (const MemoryFilePort::Call& call : port.calls) {
    if (call.operation == "replace") renames.push_back(call.name);
  }
  std::vector<std::string> expected;
  for (const DataFile file : DataFilesForRun(6)) {
    expected.push_back(BackupName(file, "4711"));
    expected.emplace_back(DataFileName(file));
  }
  EXPECT_EQ(renames, expected);
  EXPECT_EQ(SetState(port.Files(), OldFiles(), ExpectedNewFiles(49, 6)), "new");
  EXPECT_EQ(LeftoversIn(port.Files()), std::vector<std::string>{});
}

TEST(CommitJournal, ARecordThatIsNotTheProgramsMovesNothingButNamesOfItsPatterns) {
  struct Row {
    const char* name;
    const char* recordName;
    RecordedFile listed;
  };
  const Row rows[] = {
      {"a temporary that is another file", kRecord, Listed(DataFile::kSettings, "NOTES.TXT")},
      {"a backup outside the directory", kBackRecord,
       Listed(DataFile::kSettings, ".lotto-setup-tmp.LOTTO.SET.1", "../NOTES.TXT")},
      {"a backup that is another data file itself", kBackRecord,
       Listed(DataFile::kSettings, ".lotto-setup-tmp.LOTTO.SET.1", "LOTTO.DEF")},
      {"another data file's temporary", kRecord,
       Listed(DataFile::kSettings, ".lotto-setup-tmp.LOTTO.DEF.1")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MemoryFilePort port;
    for (const auto& [name, contents] : OldFiles()) port.entries[name].contents = contents;
    for (const char* name : {"NOTES.TXT", "../NOTES.TXT"}) port.entries[name].contents = "MINE";
    // Well formed, with a checksum that matches, but not names the program gives.
    port.entries[row.recordName].contents = FormatCommitRecord({{row.listed}});
    PrepareRun(49, 6);
    CreateDataFiles(gLotterySettings);
    EXPECT_EQ(port.entries["NOTES.TXT"].contents, "MINE");
    EXPECT_EQ(port.entries["../NOTES.TXT"].contents, "MINE");
    EXPECT_EQ(SetState(port.Files(), OldFiles(), ExpectedNewFiles(49, 6)), "new");
    EXPECT_EQ(LeftoversIn(port.Files()), std::vector<std::string>{});
    for (const MemoryFilePort::Call& call : port.calls) {
      if (call.operation == "replace" || call.operation == "remove") {
        EXPECT_TRUE(call.name.starts_with(".lotto-setup") || call.name.ends_with(".SET") ||
                    call.name.ends_with(".DEF") || call.name.ends_with(".LST") ||
                    call.name.ends_with(".LOT"))
            << call.operation << " " << call.name;
      }
    }
  }
}

TEST(CommitJournal, WhatTheUserMayNotRemoveIsLeftAloneAndTheRunTakesOtherNames) {
  MemoryFilePort port;
  port.entries = Planted({"", true, true, true});
  MemoryEntry backup;
  backup.replaceable = Replaceability::kImmutable;
  port.entries[".lotto-setup-old.WHEEL.LST.4711"] = backup;
  const MemoryDirectoryEntries before = port.entries;
  PrepareRun(49, 6);
  CreateDataFiles(gLotterySettings);

  for (const char* name : {kRecord, kStaleTemporary, ".lotto-setup-old.WHEEL.LST.4711"}) {
    EXPECT_EQ(port.entries[name].contents, before.at(name).contents) << name;
  }
  EXPECT_EQ(SetState(port.Files(), OldFiles(), ExpectedNewFiles(49, 6)), "new");
  // Each name held went to a number drawn anew.
  const std::pair<const char*, const char*> taken[] = {
      {"create", ".lotto-setup-commit."},
      {"create", ".lotto-setup-tmp.LOTTO.SET."},
      {"link", ".lotto-setup-old.WHEEL.LST."},
  };
  for (const auto& row : taken) {
    const std::string operation = row.first;
    const std::string prefix = row.second;
    const auto other = std::find_if(port.calls.begin(), port.calls.end(), [&](const auto& call) {
      return call.operation == operation && call.name.starts_with(prefix) &&
             call.name != prefix + "4711";
    });
    EXPECT_NE(other, port.calls.end()) << prefix;
  }
  for (const MemoryFilePort::Call& call : port.calls) {
    if (call.operation == "remove" || call.operation == "replace") {
      EXPECT_TRUE(call.name != kRecord && call.name != kStaleTemporary) << call.name;
    }
  }
}

}  // namespace
