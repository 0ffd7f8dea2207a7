// The steps of a commit, of turning it back and of finishing another run's, each a port operation
// whose failure carries its own location.
#include "datafiles/CommitJournal.h"

#include "datafiles/CommitRecord.h"
#include "datafiles/FileFailure.h"
#include "datafiles/RunFileNames.h"
#include "datafiles/UnplacedFiles.h"

namespace {

// What a failure concerns when it is not one of the data files.
constexpr std::optional<DataFile> kNoDataFile = std::nullopt;

// Names a stale file holds are passed over for the next; this many are tried.
constexpr int kNameAttempts = 16;
constexpr int kGeneralFailure = 162;

// Ending events held back for as long as it lives.
class EndingDeferred {
 public:
  explicit EndingDeferred(FilePort& port) : port_(port) { port_.DeferEnding(); }
  EndingDeferred(const EndingDeferred&) = delete;
  EndingDeferred& operator=(const EndingDeferred&) = delete;
  ~EndingDeferred() { port_.AllowEnding(); }

 private:
  FilePort& port_;
};

}  // namespace

CommitJournal::CommitJournal(FilePort& port, PortDirectory& directory, std::uint64_t runNumber)
    : port_(port), directory_(directory), runNumber_(runNumber) {}

bool CommitJournal::Present(const std::string& name, std::optional<DataFile> file,
                            FileOperation operation, bool linksToo) {
  NameInfo info;
  Require(directory_.LookUp(name, info), file, operation, name);
  return info.kind == NameInfo::Kind::kFile || (linksToo && info.kind == NameInfo::Kind::kLink);
}

void CommitJournal::KeepBackup(Entry& entry) {
  const std::string name = DataFileName(entry.file);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string backup = BackupName(entry.file, RunNumber(runNumber_, attempt));
    bool linked = false;
    const FileOutcome outcome = directory_.Link(name, backup, linked);
    if (outcome.Failed()) {
      if (outcome.Error().nameTaken && attempt + 1 < kNameAttempts) continue;
      ThrowFileFailure(entry.file, FileOperation::kKeepBackup, outcome.Error());
    }
    if (!linked) {
      // The old file itself is moved to the backup name when its turn comes: that name must be
      // free, for a rename would replace what holds it.
      NameInfo info;
      Require(directory_.LookUp(backup, info), entry.file, FileOperation::kKeepBackup, backup);
      if (info.kind != NameInfo::Kind::kAbsent) continue;
      entry.moveAside = true;
    }
    entry.backup = backup;
    entry.backedUp = linked;
    return;
  }
  ThrowRefusal(entry.file, FileOperation::kKeepBackup, kGeneralFailure,
               "every backup name is taken by a file that may not be removed");
}

std::string CommitJournal::WriteRecord(const std::vector<Entry>& entries) {
  CommitRecord record;
  for (const Entry& entry : entries) {
    record.files.push_back({entry.file, entry.temporary, entry.backup});
  }
  const std::string text = FormatCommitRecord(record);
  for (int attempt = 0; attempt < kNameAttempts + 1; ++attempt) {
    // The plain name, which a later run finds even where it cannot list the directory; a
    // numbered one only where a record that may not be removed holds it.
    std::string name =
        NameOfRecord({RecordDirection::kForward,
                      attempt == 0 ? std::string() : RunNumber(runNumber_, attempt - 1)});
    std::unique_ptr<PortFile> file;
    const FileOutcome created = directory_.CreateExclusive(name, std::nullopt, file);
    if (created.Failed()) {
      if (created.Error().nameTaken && attempt < kNameAttempts) continue;
      ThrowFileFailure(kNoDataFile, FileOperation::kCreateRecord, created.Error(), name);
    }
    try {
      Require(file->Write(text), kNoDataFile, FileOperation::kWriteRecord, name);
      Require(file->Flush(), kNoDataFile, FileOperation::kFlushRecord, name);
      Require(file->Close(), kNoDataFile, FileOperation::kCloseRecord, name);
    } catch (...) {
      file.reset();
      (void)directory_.Remove(name);
      throw;
    }
    return name;
  }
  return {};  // not reached: the last attempt throws
}

void CommitJournal::UndoBeforeRecord(const std::vector<Entry>& entries, const std::string* record) {
  // Nothing was renamed: what is left here is only in the way, and the next run removes what a
  // failure leaves of it.
  if (record != nullptr) (void)directory_.Remove(*record);
  for (const Entry& entry : entries) {
    if (entry.backup && entry.backedUp) (void)directory_.Remove(*entry.backup);
  }
}

void CommitJournal::Commit(std::span<const CommitFile> files) {
  std::vector<Entry> entries;
  entries.reserve(files.size());
  for (const CommitFile& file : files) {
    Entry entry;
    entry.file = file.file;
    entry.temporary = file.temporary;
    entries.push_back(entry);
  }
  const EndingDeferred deferred(port_);
  try {
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (files[i].hasOld) KeepBackup(entries[i]);
    }
  } catch (...) {
    UndoBeforeRecord(entries, nullptr);
    throw;
  }
  std::string record;
  try {
    record = WriteRecord(entries);
    Require(directory_.Sync(), kNoDataFile, FileOperation::kSyncDirectory);
  } catch (...) {
    UndoBeforeRecord(entries, record.empty() ? nullptr : &record);
    throw;
  }
  // From the first rename on the temporaries are the record's, which finishes the set forward
  // with them: a stop for a fault or for lack of memory must leave them. Before it, removing
  // them costs nothing, for a record whose temporaries are gone leaves the set old.
  for (const CommitFile& file : files) ForgetUnplacedFile(file.file);
  GoForward(record, entries);
}

void CommitJournal::GoForward(const std::string& record, std::vector<Entry>& entries) {
  try {
    for (Entry& entry : entries) {
      if (entry.placed) continue;
      const std::string name = DataFileName(entry.file);
      if (entry.backup && !entry.backedUp) {
        if (!entry.moveAside) {
          // Taken up from a record: the backup this commit had not made yet.
          bool linked = false;
          Require(directory_.Link(name, *entry.backup, linked), entry.file,
                  FileOperation::kKeepBackup);
          entry.backedUp = linked;
          entry.moveAside = !linked;
        }
        if (entry.moveAside) {
          Require(directory_.Replace(name, *entry.backup), entry.file, FileOperation::kKeepBackup);
          entry.backedUp = true;
        }
      }
      Require(directory_.Replace(entry.temporary, name), entry.file, FileOperation::kRename);
      entry.placed = true;
    }
  } catch (...) {
    TurnBack(record, entries);
    throw;
  }
  Require(directory_.Sync(), kNoDataFile, FileOperation::kSyncDirectory);
  for (const Entry& entry : entries) {
    if (entry.backup) {
      Require(directory_.Remove(*entry.backup), entry.file, FileOperation::kRemoveBackup,
              *entry.backup);
    }
  }
  Require(directory_.Remove(record), kNoDataFile, FileOperation::kRemoveRecord, record);
  Require(directory_.Sync(), kNoDataFile, FileOperation::kSyncDirectory);
}

void CommitJournal::TurnBack(const std::string& record, const std::vector<Entry>& entries) {
  bool turned = false;
  try {
    // The record's own twin first (".lotto-setup-commit" -> ".lotto-setup-rollback"), then
    // numbered names: never one that is taken, which the rename would replace.
    const std::optional<RecordName> forward = RecordNameOf(record);
    std::string back;
    for (int attempt = 0; attempt <= kNameAttempts && back.empty(); ++attempt) {
      const std::string number =
          attempt == 0 && forward ? forward->number : RunNumber(runNumber_, attempt);
      const std::string candidate = NameOfRecord({RecordDirection::kBack, number});
      NameInfo info;
      if (directory_.LookUp(candidate, info).Failed()) break;
      if (info.kind == NameInfo::Kind::kAbsent) back = candidate;
    }
    if (back.empty() || directory_.Replace(record, back).Failed()) {
      // Still forward: the next run finishes the set that way, and needs the temporaries.
      keepsTemporaries_ = true;
      return;
    }
    turned = true;
    (void)directory_.Sync();
    GoBack(back, entries);
  } catch (...) {
    // The failure that made the commit turn back is the one reported; what is left undone here
    // the next run takes further, the same way.
    keepsTemporaries_ = !turned;
  }
}

void CommitJournal::GoBack(const std::string& record, const std::vector<Entry>& entries) {
  for (const Entry& entry : entries) {
    const std::string name = DataFileName(entry.file);
    const bool temporaryThere =
        Present(entry.temporary, entry.file, FileOperation::kRestore, false);
    if (entry.backup) {
      if (Present(*entry.backup, entry.file, FileOperation::kRestore, true)) {
        Require(directory_.Replace(*entry.backup, name), entry.file, FileOperation::kRestore);
        // Still there where the backup was a link of a file never replaced.
        Require(directory_.Remove(*entry.backup), entry.file, FileOperation::kRestore,
                *entry.backup);
      }
    } else if (!temporaryThere) {
      // There was no old file, and the temporary went into its place.
      Require(directory_.Remove(name), entry.file, FileOperation::kRestore);
    }
    if (temporaryThere) {
      Require(directory_.Remove(entry.temporary), entry.file, FileOperation::kRemoveLeftover,
              entry.temporary);
    }
  }
  Require(directory_.Sync(), kNoDataFile, FileOperation::kSyncDirectory);
  Require(directory_.Remove(record), kNoDataFile, FileOperation::kRemoveRecord, record);
  Require(directory_.Sync(), kNoDataFile, FileOperation::kSyncDirectory);
}

void CommitJournal::RecoverRecord(const std::string& name) {
  NameInfo info;
  Require(directory_.LookUp(name, info), kNoDataFile, FileOperation::kReadRecord, name);
  // A directory or a device of that name is no record of the program's.
  if (info.kind != NameInfo::Kind::kFile) return;
  Replaceability verdict = Replaceability::kYes;
  Require(directory_.CheckReplaceable(name, verdict), kNoDataFile, FileOperation::kReadRecord,
          name);
  if (BlocksRemoval(verdict)) return;  // left alone, as is all the user may not remove
  std::string text;
  Require(directory_.ReadSmallFile(name, kMaxRecordSize, text), kNoDataFile,
          FileOperation::kReadRecord, name);
  const ParsedRecord parsed = ParseCommitRecord(text);

  if (!parsed.complete) {
    // Cut off while it was written: nothing was renamed yet, so its backups are second names of
    // files still in place, and its temporaries are not needed.
    for (const std::string& leftover : parsed.leftovers) {
      std::optional<DataFile> file = TemporaryOf(leftover);
      if (!file) file = BackupOf(leftover);
      if (Present(leftover, file, FileOperation::kRemoveLeftover, true)) {
        Require(directory_.Remove(leftover), file, FileOperation::kRemoveLeftover, leftover);
      }
    }
    Require(directory_.Remove(name), kNoDataFile, FileOperation::kRemoveRecord, name);
    Require(directory_.Sync(), kNoDataFile, FileOperation::kSyncDirectory);
    return;
  }
  std::vector<Entry> entries;
  for (const RecordedFile& recorded : parsed.complete->files) {
    Entry entry;
    entry.file = recorded.file;
    entry.temporary = recorded.temporary;
    entry.backup = recorded.backup;
    entry.placed = !Present(recorded.temporary, recorded.file, FileOperation::kReadRecord, false);
    entry.backedUp = recorded.backup &&
                     Present(*recorded.backup, recorded.file, FileOperation::kReadRecord, true);
    entries.push_back(entry);
  }
  if (RecordNameOf(name)->direction == RecordDirection::kForward) {
    GoForward(name, entries);
  } else {
    GoBack(name, entries);
  }
}

void CommitJournal::Recover(const std::vector<std::string>* listing) {
  const EndingDeferred deferred(port_);
  std::vector<std::string> names = {NameOfRecord({RecordDirection::kForward, ""}),
                                    NameOfRecord({RecordDirection::kBack, ""})};
  if (listing != nullptr) {
    for (const std::string& name : *listing) {
      const std::optional<RecordName> record = RecordNameOf(name);
      if (record && !record->number.empty()) names.push_back(name);
    }
  }
  for (const std::string& name : names) RecoverRecord(name);
}
