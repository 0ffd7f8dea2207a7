// The steps of a commit, of rolling it back and of finishing another run's, each a port operation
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

constexpr FilePermissions kRecordPermissions = 0644;

constexpr const char* kOldSet = "the set is the old one";
constexpr const char* kNewSet = "the set is the new one";

// Ending events deferred for as long as it lives.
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

CommitJournal::Standing CommitJournal::Look(const std::string& name, std::optional<DataFile> file,
                                            FileOperation operation, bool backup) {
  NameInfo info;
  Require(directory_.LookUp(name, info), file, operation, name);
  if (info.kind == NameInfo::Kind::kAbsent) return Standing::kAbsent;
  // A backup is a hard link to the old data file (of the symbolic link itself, where the data file
  // was one), with the data file's own name beside it until the new file takes that.
  const bool kindFits =
      info.kind == NameInfo::Kind::kFile || (backup && info.kind == NameInfo::Kind::kLink);
  if (!kindFits || info.links > (backup ? 2U : 1U)) return Standing::kForeign;
  if (info.yours) return Standing::kOwn;
  // Not the user's: only root's run makes such a file, a temporary given the owner (and bits) of
  // the data file it replaces, or the backup of another user's data file. Anyone else's file
  // carries nothing into a data file that was not theirs already.
  if (!file) return Standing::kForeign;
  NameInfo data;
  Require(directory_.LookUp(DataFileName(*file), data), file, operation, name);
  if (data.kind != NameInfo::Kind::kFile || data.attributes.owner != info.attributes.owner) {
    return Standing::kForeign;
  }
  if (!backup && data.attributes.permissions != info.attributes.permissions) {
    return Standing::kForeign;
  }
  return Standing::kOwn;
}

void CommitJournal::SkipForeign(const std::string& name) {
  port_.Notice("left alone: " + name + " is not a file this user's runs made");
}

std::string CommitJournal::Unfinished() {
  return "the set is not yet whole: run lotto-setup again in " + port_.DirectoryPath() +
         " to finish it";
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
    // Writable by nobody else whatever the mask, as a record that is trusted must be.
    const FileOutcome created = directory_.CreateExclusive(name, kRecordPermissions, file);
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
  } catch (FileFailure& failure) {
    UndoBeforeRecord(entries, nullptr);
    failure.aftermath = kOldSet;
    throw;
  } catch (...) {
    UndoBeforeRecord(entries, nullptr);
    throw;
  }
  std::string record;
  try {
    record = WriteRecord(entries);
    Require(directory_.Sync(), kNoDataFile, FileOperation::kSyncDirectory);
  } catch (FileFailure& failure) {
    UndoBeforeRecord(entries, record.empty() ? nullptr : &record);
    failure.aftermath = kOldSet;
    throw;
  } catch (...) {
    UndoBeforeRecord(entries, record.empty() ? nullptr : &record);
    throw;
  }
  // From the first rename on the temporaries are the record's, which finishes the set forward
  // with them: a stop for a fault or for lack of memory must leave them. Before it, removing
  // them costs nothing, for a record whose temporaries are gone leaves the set old.
  for (const CommitFile& file : files) ForgetUnplacedFile(file.file);
  RollForward(record, entries);
}

void CommitJournal::RollForward(const std::string& record, std::vector<Entry>& entries) {
  try {
    for (Entry& entry : entries) {
      if (entry.placed || entry.foreign) continue;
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
  } catch (FileFailure& failure) {
    failure.aftermath = RollBack(record, entries) ? kOldSet : Unfinished();
    throw;
  } catch (...) {
    (void)RollBack(record, entries);
    throw;
  }
  try {
    Require(directory_.Sync(), kNoDataFile, FileOperation::kSyncDirectory);
    for (const Entry& entry : entries) {
      if (entry.backup && !entry.foreign) {
        Require(directory_.Remove(*entry.backup), entry.file, FileOperation::kRemoveBackup,
                *entry.backup);
      }
    }
    Require(directory_.Remove(record), kNoDataFile, FileOperation::kRemoveRecord, record);
    Require(directory_.Sync(), kNoDataFile, FileOperation::kSyncDirectory);
  } catch (FileFailure& failure) {
    // Every new file is in place; what is left over the next run removes.
    failure.aftermath = kNewSet;
    throw;
  }
}

bool CommitJournal::RollBack(const std::string& record, const std::vector<Entry>& entries) {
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
      return false;
    }
    turned = true;
    (void)directory_.Sync();
    RestoreOldFiles(back, entries);
    return true;
  } catch (...) {
    // The failure that made the commit roll back is the one reported; what is left undone here
    // the next run finishes, the same way.
    keepsTemporaries_ = !turned;
    return false;
  }
}

void CommitJournal::RestoreOldFiles(const std::string& record, const std::vector<Entry>& entries) {
  // Every file is tried, whatever fails before it; the first failure is the one reported, and
  // the record stays for the next run while any file is not back.
  std::optional<FileFailure> first;
  for (const Entry& entry : entries) {
    if (entry.foreign) continue;
    try {
      const std::string name = DataFileName(entry.file);
      const bool temporaryThere =
          Look(entry.temporary, entry.file, FileOperation::kRestore, false) == Standing::kOwn;
      if (entry.backup) {
        if (Look(*entry.backup, entry.file, FileOperation::kRestore, true) == Standing::kOwn) {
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
    } catch (const FileFailure& failure) {
      if (!first) first.emplace(failure);
    }
  }
  if (first) throw *first;
  Require(directory_.Sync(), kNoDataFile, FileOperation::kSyncDirectory);
  Require(directory_.Remove(record), kNoDataFile, FileOperation::kRemoveRecord, record);
  Require(directory_.Sync(), kNoDataFile, FileOperation::kSyncDirectory);
}

void CommitJournal::RecoverRecord(const std::string& name) {
  NameInfo info;
  Require(directory_.LookUp(name, info), kNoDataFile, FileOperation::kReadRecord, name);
  if (info.kind == NameInfo::Kind::kAbsent) return;
  // A directory, a pipe, a device or another user's file of that name is no record of this
  // user's runs: neither it nor anything it names is acted on.
  if (info.kind != NameInfo::Kind::kFile || !info.yours || info.othersMayWrite || info.links != 1) {
    SkipForeign(name);
    return;
  }
  Replaceability verdict = Replaceability::kYes;
  Require(directory_.CheckReplaceable(name, verdict), kNoDataFile, FileOperation::kReadRecord,
          name);
  if (BlocksRemoval(verdict)) return;  // left alone, as is all the user may not remove
  std::string text;
  Require(directory_.ReadSmallFile(name, kMaxRecordSize, text), kNoDataFile,
          FileOperation::kReadRecord, name);
  const ParsedRecord parsed = ParseCommitRecord(text);

  if (!parsed.complete) {
    // Cut off while it was written: nothing was renamed yet, so its backups are hard links to
    // files still in place, and its temporaries are not needed.
    for (const std::string& leftover : parsed.leftovers) {
      std::optional<DataFile> file = TemporaryOf(leftover);
      const bool backup = !file;
      if (!file) file = BackupOf(leftover);
      const Standing standing = Look(leftover, file, FileOperation::kRemoveLeftover, backup);
      if (standing == Standing::kForeign) SkipForeign(leftover);
      if (standing == Standing::kOwn) {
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
    const Standing temporary =
        Look(recorded.temporary, recorded.file, FileOperation::kReadRecord, false);
    const Standing backup =
        recorded.backup ? Look(*recorded.backup, recorded.file, FileOperation::kReadRecord, true)
                        : Standing::kAbsent;
    entry.placed = temporary == Standing::kAbsent;
    entry.backedUp = backup == Standing::kOwn;
    entry.foreign = temporary == Standing::kForeign || backup == Standing::kForeign;
    if (temporary == Standing::kForeign) SkipForeign(recorded.temporary);
    if (backup == Standing::kForeign) SkipForeign(*recorded.backup);
    entries.push_back(entry);
  }
  if (RecordNameOf(name)->direction == RecordDirection::kForward) {
    RollForward(name, entries);
  } else {
    RestoreOldFiles(name, entries);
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
  for (const std::string& name : names) {
    try {
      RecoverRecord(name);
    } catch (FileFailure& failure) {
      if (failure.aftermath.empty()) failure.aftermath = Unfinished();
      throw;
    }
  }
}
