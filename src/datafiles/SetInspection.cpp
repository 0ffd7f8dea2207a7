// Reading the directory for a check: every port operation here looks or reads, none writes.
#include "datafiles/SetInspection.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "datafiles/FileFailure.h"
#include "datafiles/RunFileNames.h"

namespace {

// How often the reading is done again while a run that could not be kept out changes the names.
constexpr int kReadings = 3;

// What a name held when looked at, by which the look tells that a run replaced it meanwhile.
struct NameState {
  std::string name;
  NameInfo::Kind kind = NameInfo::Kind::kAbsent;
  FileIdentity identity;
  bool failed = false;
  friend bool operator==(const NameState& one, const NameState& other) {
    return one.name == other.name && one.kind == other.kind && one.identity == other.identity &&
           one.failed == other.failed;
  }
};

bool IsProgramsFile(const std::string& name) {
  return TemporaryOf(name) || BackupOf(name) || RecordNameOf(name);
}

InspectedFile ReadDataFile(PortDirectory& directory, DataFile file) {
  InspectedFile inspected;
  inspected.file = file;
  const std::string name = DataFileName(file);
  NameInfo info;
  if (const FileResult looked = directory.LookUp(name, info); looked.Failed()) {
    inspected.unreadable = looked.Error().message;
    return inspected;
  }
  inspected.kind = info.kind;
  if (info.kind != NameInfo::Kind::kFile) return inspected;
  const FileResult read =
      directory.ReadContents(name, info, kMaxCheckedFileSize, inspected.contents);
  if (read.Failed()) {
    inspected.unreadable = read.Error().message;
    inspected.contents.clear();
  } else if (inspected.contents.size() > kMaxCheckedFileSize) {
    inspected.tooLong = true;
    inspected.contents.resize(kMaxCheckedFileSize);
  }
  return inspected;
}

InspectedRecord LookAtRecord(PortDirectory& directory, CommitJournal& journal,
                             const std::string& name) {
  InspectedRecord inspected;
  inspected.name = name;
  try {
    CommitJournal::RecordCourse course = journal.CourseOf(name);
    inspected.course = course.course;
    inspected.info = course.info;
  } catch (const FileFailure& failure) {
    inspected.unreadable = failure.what();
    // What the name holds all the same, where that much can be told.
    (void)directory.LookUp(name, inspected.info);
  }
  if (inspected.info.kind != NameInfo::Kind::kAbsent && !inspected.info.yours) {
    if (directory.OwnerOf(name, inspected.owner).Failed()) inspected.owner.clear();
  }
  return inspected;
}

// The names whose replacement by a run would change what was read: the data files, the records
// and the program's other files the listing has.
std::vector<NameState> NamesNow(PortDirectory& directory, const std::vector<std::string>& names) {
  std::vector<NameState> states;
  for (const std::string& name : names) {
    NameState state;
    state.name = name;
    NameInfo info;
    state.failed = directory.LookUp(name, info).Failed();
    state.kind = info.kind;
    state.identity = info.identity;
    states.push_back(std::move(state));
  }
  return states;
}

struct Reading {
  SetInspection inspection;
  std::vector<std::string> watched;  // the names to look at again
};

Reading ReadOnce(FilePort& port, PortDirectory& directory) {
  Reading reading;
  SetInspection& inspection = reading.inspection;
  std::vector<std::string> listing;
  bool listed = false;
  // A listing that fails is no listing: the plain names are reached all the same.
  if (directory.ListNames(listing, listed).Failed()) {
    listing.clear();
    listed = false;
  }
  inspection.listed = listed;
  for (const DataFile file : AllDataFiles()) {
    inspection.files.push_back(ReadDataFile(directory, file));
    reading.watched.emplace_back(DataFileName(file));
  }
  // The run number is that of names a run would make; a look makes none.
  CommitJournal journal(port, directory, std::string());
  std::vector<std::string> named;
  for (const std::string& name : CommitJournal::RecordNames(listed ? &listing : nullptr)) {
    reading.watched.push_back(name);
    InspectedRecord record = LookAtRecord(directory, journal, name);
    if (record.info.kind == NameInfo::Kind::kAbsent && !record.unreadable) continue;
    // What a record the next run takes up names is its story, told with the record; what any
    // other names the run takes for leftovers, and so does the look.
    const bool takenUp = record.course != CommitJournal::Course::kLeftAlone &&
                         record.course != CommitJournal::Course::kKept;
    if (takenUp && !record.unreadable) {
      std::string text;
      if (!directory.ReadContents(name, record.info, kMaxRecordSize, text).Failed()) {
        const ParsedRecord parsed = ParseCommitRecord(text);
        named.insert(named.end(), parsed.leftovers.begin(), parsed.leftovers.end());
        if (parsed.complete) {
          for (const RecordedFile& file : parsed.complete->files) {
            named.push_back(file.temporary);
            if (file.backup) named.push_back(*file.backup);
          }
        }
      }
    }
    inspection.records.push_back(std::move(record));
  }
  std::sort(listing.begin(), listing.end());
  for (const std::string& name : listing) {
    if (!IsProgramsFile(name) || RecordNameOf(name)) continue;
    reading.watched.push_back(name);
    if (std::find(named.begin(), named.end(), name) == named.end()) {
      inspection.leftovers.push_back(name);
    }
  }
  return reading;
}

}  // namespace

SetInspection InspectDataDirectory(FilePort& port) {
  std::unique_ptr<PortDirectory> directory;
  Require(port.OpenDirectory(directory), std::nullopt, FileOperation::kOpenDirectory);
  ReadingLock lock = ReadingLock::kUnavailable;
  Require(directory->LockForReading(lock), std::nullopt, FileOperation::kLockDirectory);
  Reading reading = ReadOnce(port, *directory);
  reading.inspection.lock = lock;
  if (lock == ReadingLock::kHeld) return std::move(reading.inspection);
  // Nothing keeps runs out: a reading holds only where no name was replaced while it was made,
  // which a commit does to every file it puts in place and every record it makes. The first
  // reading tells which names to watch.
  for (int attempt = 1;; ++attempt) {
    const std::vector<NameState> before = NamesNow(*directory, reading.watched);
    Reading next = ReadOnce(port, *directory);
    next.inspection.lock = lock;
    const std::vector<NameState> after = NamesNow(*directory, reading.watched);
    const bool steady = before == after && next.watched == reading.watched;
    reading = std::move(next);
    if (steady) return std::move(reading.inspection);
    if (attempt == kReadings) {
      reading.inspection.steady = false;
      return std::move(reading.inspection);
    }
  }
}
