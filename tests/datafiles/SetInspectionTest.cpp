// The look at a data directory that changes nothing, on a directory in memory as the user 1000:
// it reads every data file, finds each record with the course the next run takes and the
// leftovers no record names, changes nothing and tells nothing; where nothing keeps runs out it
// reads again until no name was replaced meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "DataFileSets.h"
#include "MemoryFilePort.h"
#include "datafiles/CommitRecord.h"
#include "datafiles/DataFiles.h"
#include "datafiles/FileFailure.h"
#include "datafiles/SetInspection.h"
#include "support/ListedFiles.h"

namespace {

using Course = CommitJournal::Course;

const char* const kRecord = ".lotto-setup-commit";
// A temporary of some other run: its number, 99, is not the one the run in memory gives its own
// files, so no record names it.
const char* const kStale = ".lotto-setup-tmp.TICKET1.LOT.99";

// Whole words are compared, so "lock" counts as a change while "lock-for-reading" does not.
bool Changes(const MemoryFilePort::Call& call) {
  constexpr std::string_view kChanging[] = {"create",  "keep-attributes", "write", "link",
                                            "replace", "remove",          "lock"};
  return std::any_of(std::begin(kChanging), std::end(kChanging),
                     [&call](std::string_view operation) { return call.operation == operation; });
}

// A run's set, written whole.
MemoryDirectoryEntries WrittenSet() {
  // CreateDataFiles is handed no port; it works on the one alive at the time, so the port must be
  // constructed before the run begins.
  MemoryFilePort port;
  PrepareRun(49, 6);
  CreateDataFiles(gLotterySettings);
  return port.entries;
}

// A run over an old set stopped dead just before its first rename: its record is whole.
MemoryDirectoryEntries StoppedBeforeTheRenames() {
  // The run is not really cut short. The hook copies the entries just before LOTTO.SET, the first
  // name to be renamed, and the run then finishes on the port while the copy is returned. The copy
  // holds the seven old files, seven temporaries, seven backups and the record. Had the hook never
  // fired, the result would be empty, which the tests catch by asking for the record.
  MemoryDirectoryEntries crashed;
  MemoryFilePort port;
  for (const auto& [name, contents] : OldFiles()) port.entries[name].contents = contents;
  bool stopped = false;
  port.before = [&](const MemoryFilePort::Call& call) {
    if (!stopped && call.operation == "replace" && call.name == "LOTTO.SET") {
      crashed = port.entries;
      stopped = true;
    }
  };
  PrepareRun(49, 6);
  CreateDataFiles(gLotterySettings);
  return crashed;
}

// What a look returned, with copies of the port's state, since the port itself is gone once LookAt
// returns.
struct Looked {
  SetInspection inspection;
  MemoryDirectoryEntries after;
  std::vector<MemoryFilePort::Call> calls;
  std::vector<std::string> notices;
};

Looked LookAt(const MemoryDirectoryEntries& entries,
              const std::function<void(MemoryFilePort&)>& configure = {}) {
  MemoryFilePort port;
  port.entries = entries;
  // The entries are already in place here, so configure may alter them or set a hook that refers
  // to them.
  if (configure) configure(port);
  Looked looked;
  looked.inspection = InspectDataDirectory(port);
  looked.after = port.entries;
  looked.calls = port.calls;
  looked.notices = port.notices;
  return looked;
}

// Equal sizes together with every earlier name still present mean that no name was added or
// removed. Attributes are not compared; a change to them would show as a call that Changes knows.
// The size and name assertions end only this helper, not the test that called it.
void ExpectNothingChanged(const Looked& looked, const MemoryDirectoryEntries& before) {
  for (const MemoryFilePort::Call& call : looked.calls) {
    EXPECT_FALSE(Changes(call)) << call.operation << " " << call.name;
  }
  ASSERT_EQ(looked.after.size(), before.size());
  for (const auto& [name, entry] : before) {
    ASSERT_TRUE(looked.after.contains(name)) << name;
    EXPECT_EQ(looked.after.at(name).contents, entry.contents) << name;
  }
  EXPECT_EQ(looked.notices, std::vector<std::string>{});
}

TEST(SetInspection, AWrittenSetIsReadWholeUnderTheSharedLock) {
  const MemoryDirectoryEntries set = WrittenSet();
  const Looked looked = LookAt(set);
  ExpectNothingChanged(looked, set);
  // Call 0 opens the directory, so the lock is the very next step.
  EXPECT_EQ(looked.calls.at(1).operation, "lock-for-reading") << "locked before anything is read";
  EXPECT_EQ(looked.inspection.lock, ReadingLock::kHeld);
  const FileContents expected = ExpectedNewFiles(49, 6);
  ASSERT_EQ(looked.inspection.files.size(), kDataFileCount);
  for (const InspectedFile& file : looked.inspection.files) {
    EXPECT_EQ(file.kind, NameInfo::Kind::kFile) << DataFileName(file.file);
    EXPECT_EQ(file.contents, expected.at(DataFileName(file.file)));
  }
  EXPECT_TRUE(looked.inspection.records.empty());
  EXPECT_TRUE(looked.inspection.leftovers.empty());
  EXPECT_TRUE(looked.inspection.steady);
}

TEST(SetInspection, EachRecordGetsTheCourseTheNextRunTakesAndLeftoversAreThoseNoRecordNames) {
  struct Row {
    const char* name;
    std::function<void(MemoryDirectoryEntries&)> change;
    Course course;
    const char* owner = "";
    // Its whole lines name its run's temporaries and backups; else the run takes them for
    // leftovers, as does the look.
    bool namesItsFiles = true;
  };
  // Each row alters the stopped run's state in one respect, and the first leaves it as it was, so
  // a different course can only come from that alteration.
  const Row rows[] = {
      {"whole, nothing renamed yet", [](MemoryDirectoryEntries&) {}, Course::kRollForward},
      {"a temporary lost",
       [](MemoryDirectoryEntries& entries) {
         // The old files are all still in place, but without this temporary the new set can no
         // longer be completed, so the course turns from forward to back. Matching on the prefix
         // spares the row from knowing the run's number.
         std::erase_if(entries, [](const auto& entry) {
           return entry.first.starts_with(".lotto-setup-tmp.TICKET2.LOT.");
         });
       },
       Course::kRollBack},
      {"renamed to a rollback",
       [](MemoryDirectoryEntries& entries) {
         // The record is copied to its other name before the old name is erased; the reverse order
         // would leave nothing to copy.
         entries[".lotto-setup-rollback"] = entries.at(kRecord);
         entries.erase(kRecord);
       },
       Course::kFinishRollback},
      {"cut off", [](MemoryDirectoryEntries& entries) { entries[kRecord].contents.resize(40); },
       Course::kRemoveCutOff, "", false},
      {"a data file written anew since",
       [](MemoryDirectoryEntries& entries) { entries["LOTTO.SET"] = MemoryEntry{}; },
       Course::kDropSuperseded},
      {"another user's", [](MemoryDirectoryEntries& entries) { entries[kRecord].owner = 2000; },
       Course::kLeftAlone, "user 2000", false},
      {"one others may write",
       [](MemoryDirectoryEntries& entries) { entries[kRecord].permissions = 0666; },
       Course::kLeftAlone, "", false},
      {"one the user may not remove",
       [](MemoryDirectoryEntries& entries) {
         entries[kRecord].replaceable = Replaceability::kImmutable;
       },
       Course::kKept, "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new snapshot for every row, so that one row's change never reaches the next.
    MemoryDirectoryEntries entries = StoppedBeforeTheRenames();
    ASSERT_TRUE(entries.contains(kRecord));
    // Planted in every row, so the leftovers are never empty and a look that missed them would be
    // noticed.
    entries[kStale].contents = " 1  2";
    row.change(entries);
    const Looked looked = LookAt(entries);
    ExpectNothingChanged(looked, entries);
    ASSERT_EQ(looked.inspection.records.size(), 1U);
    EXPECT_EQ(looked.inspection.records[0].course, row.course);
    EXPECT_EQ(looked.inspection.records[0].owner, row.owner);
    const std::vector<std::string>& leftovers = looked.inspection.leftovers;
    if (row.namesItsFiles) {
      EXPECT_EQ(leftovers, std::vector<std::string>{kStale})
          << "the record's own temporaries and backups are its story, not leftovers";
    } else {
      // Seven temporaries, seven backups and the stale temporary make 15, since here the record
      // vouches for none of them.
      EXPECT_EQ(leftovers.size(), 15U);
      EXPECT_NE(std::find(leftovers.begin(), leftovers.end(), kStale), leftovers.end());
    }
  }
}

TEST(SetInspection, WhereTheDirectoryCannotBeListedRecordsAreFoundByTheirPlainNames) {
  // A record has a fixed name that can be looked up directly, but a temporary's name ends in a
  // number and can only be found by listing. The planted one therefore stays unseen and the
  // leftovers are empty.
  MemoryDirectoryEntries entries = StoppedBeforeTheRenames();
  entries[kStale].contents = " 1  2";
  const Looked looked = LookAt(entries, [](MemoryFilePort& port) { port.listable = false; });
  ExpectNothingChanged(looked, entries);
  EXPECT_FALSE(looked.inspection.listed);
  ASSERT_EQ(looked.inspection.records.size(), 1U);
  EXPECT_EQ(looked.inspection.records[0].course, Course::kRollForward);
  EXPECT_TRUE(looked.inspection.leftovers.empty());
}

TEST(SetInspection, WithoutALockTheNamesAreReadAgainUntilNoRunReplacedOneMeanwhile) {
  const MemoryDirectoryEntries set = WrittenSet();
  // With 0 the second reading confirms the first. With 3 the first three are disturbed and the
  // fourth is steady. With 4 or 50 the fourth is disturbed as well, and the look gives up
  // unsteady.
  for (const int replacements : {0, 1, 3, 4, 50}) {
    SCOPED_TRACE(std::to_string(replacements) + " readings during which a run replaced a file");
    int done = 0;
    std::uint64_t number = 7'000'000;
    const Looked looked = LookAt(set, [&](MemoryFilePort& port) {
      port.readingLock = ReadingLock::kWaited;
      // A run puts a new TICKET1.LOT in place while the look reads the first file.
      port.before = [&, &entries = port.entries](const MemoryFilePort::Call& call) {
        if (call.operation == "read" && call.name == "LOTTO.SET" && done < replacements) {
          ++done;
          // Only the file's identity changes, not its contents, so the look has to notice the
          // replacement by identity.
          entries["TICKET1.LOT"].file = ++number;
        }
      };
    });
    EXPECT_EQ(looked.inspection.lock, ReadingLock::kWaited);
    // The first reading tells what to watch; then at most three more, each held against the names
    // before and after it.
    EXPECT_EQ(looked.inspection.steady, replacements < 4);
    // LOTTO.SET is read once in each reading, so its reads count the readings.
    const auto readings = std::count_if(looked.calls.begin(), looked.calls.end(), [](auto& call) {
      return call.operation == "read" && call.name == "LOTTO.SET";
    });
    // At least two readings, at most four: 0 and 1 replacements give 2, while 3, 4 and 50 give
    // min(3, 3) + 1 = 4.
    EXPECT_EQ(readings, std::max(2, std::min(replacements, 3) + 1));
  }
}

TEST(SetInspection, ADirectoryThatCannotBeOpenedIsAFailureAndANameThatCannotBeReadIsTold) {
  {
    MemoryFilePort port;
    // failAt counts calls from 1, so this fails the very first one, the opening of the directory.
    port.failAt = 1;
    EXPECT_THROW((void)InspectDataDirectory(port), FileFailure);
  }
  const MemoryDirectoryEntries set = WrittenSet();
  MemoryFilePort port;
  port.entries = set;
  port.before = [&port](const MemoryFilePort::Call& call) {
    // The call is already in the list when the hook runs, so the list's size is this call's own
    // number and the read of LOTTO.DEF itself fails, wherever it falls in the sequence.
    if (call.operation == "read" && call.name == "LOTTO.DEF") port.failAt = port.calls.size();
  };
  const SetInspection inspection = InspectDataDirectory(port);
  // Files come in the set's order, LOTTO.SET at 0 and LOTTO.DEF at 1. The failure is kept with the
  // one file and the look carries on instead of throwing.
  EXPECT_EQ(inspection.files.at(1).unreadable, port.failure.message);
  EXPECT_FALSE(inspection.files.at(0).unreadable.has_value());
}

}  // namespace
