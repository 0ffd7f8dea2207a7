// The steps of a commit, of rolling it back and of finishing another run's, each a port operation
// whose failure carries its own location.
#include "datafiles/CommitJournal.h"

#include <algorithm>

#include "datafiles/FileFailure.h"
#include "datafiles/RunFileNames.h"
#include "datafiles/TemporaryFileRegistry.h"

namespace {

// What a failure concerns when it is not one of the data files.
constexpr std::optional<DataFile> kNoDataFile = std::nullopt;

// Names a stale file holds are passed over for the next; this many are tried.
constexpr int kNameAttempts = 16;
constexpr int kGeneralFailure = 162;

constexpr FilePermissions kRecordPermissions = 0644;

constexpr const char* kOldSet = "the set is the old one";
constexpr const char* kNewSet = "the set is the new one";

// Termination events deferred for as long as it lives.
class TerminationDeferred {
 public:
  explicit TerminationDeferred(FilePort& port) : port_(port) { port_.DeferTermination(); }
  TerminationDeferred(const TerminationDeferred&) = delete;
  TerminationDeferred& operator=(const TerminationDeferred&) = delete;
  ~TerminationDeferred() { port_.AllowTermination(); }

 private:
  FilePort& port_;
};

bool Present(const NameInfo& info) {
  return info.kind != NameInfo::Kind::kAbsent;
}

bool HoldsNew(CommitJournal::Holds holds) {
  return holds == CommitJournal::Holds::kNew || holds == CommitJournal::Holds::kBoth;
}

bool HoldsOld(CommitJournal::Holds holds) {
  return holds == CommitJournal::Holds::kOld || holds == CommitJournal::Holds::kBoth;
}

}  // namespace

CommitJournal::CommitJournal(FilePort& port, PortDirectory& directory, std::string runNumber)
    : port_(port), directory_(directory), runNumber_(std::move(runNumber)) {}

std::string CommitJournal::NameNumber() {
  return std::to_string(port_.RandomNumber());
}

std::optional<std::uint64_t> CommitJournal::ChecksumOf(const std::string& name,
                                                       const NameInfo& info) {
  if (info.kind != NameInfo::Kind::kFile && info.kind != NameInfo::Kind::kLink) {
    return std::nullopt;
  }
  std::string contents;
  // Unreadable, or no longer the file looked at: its bytes vouch for nothing.
  if (directory_.ReadContents(name, info, kMaxCheckedFileSize, contents).Failed() ||
      contents.size() > kMaxCheckedFileSize) {
    return std::nullopt;
  }
  return ContentChecksum(contents);
}

bool CommitJournal::OwnedAsRunsMake(const NameInfo& info, const NameInfo& data, bool backup) {
  if (info.yours) return true;
  // Not the user's: only root's run makes such a file, a temporary given the owner (and bits) of
  // the data file it replaces, or the backup of another user's data file. Anyone else's file
  // carries nothing into a data file that was not theirs already.
  if (data.kind != NameInfo::Kind::kFile || data.attributes.owner != info.attributes.owner) {
    return false;
  }
  return backup || data.attributes.permissions == info.attributes.permissions;
}

CommitJournal::Standing CommitJournal::LookAtTemporary(const RecordedFile& recorded,
                                                       const NameInfo& data,
                                                       FileOperation operation) {
  NameInfo info;
  Require(directory_.LookUp(recorded.temporary, info), recorded.file, operation,
          recorded.temporary);
  if (!Present(info)) return Standing::kAbsent;
  if (info.kind != NameInfo::Kind::kFile || info.links != 1 ||
      !OwnedAsRunsMake(info, data, false)) {
    return Standing::kForeign;
  }
  if (!recorded.newChecksum) return Standing::kOwn;  // the earlier format says no more
  // Its bytes, whatever its number: a file system may number its files anew after a crash.
  const std::optional<std::uint64_t> checksum = ChecksumOf(recorded.temporary, info);
  return checksum == recorded.newChecksum ? Standing::kOwn : Standing::kForeign;
}

CommitJournal::Standing CommitJournal::LookAtBackup(const RecordedFile& recorded,
                                                    const NameInfo& data, FileOperation operation,
                                                    NameInfo& backup) {
  backup = NameInfo{};
  if (!recorded.backup) return Standing::kAbsent;
  Require(directory_.LookUp(*recorded.backup, backup), recorded.file, operation, *recorded.backup);
  if (!Present(backup)) return Standing::kAbsent;
  // A hard link of the old data file (of the symbolic link itself, where the data file was one),
  // or the old file renamed aside.
  const bool kindFits =
      backup.kind == NameInfo::Kind::kFile || backup.kind == NameInfo::Kind::kLink;
  if (!kindFits || !OwnedAsRunsMake(backup, data, true)) return Standing::kForeign;
  if (!recorded.oldIdentity) return backup.links <= 2 ? Standing::kOwn : Standing::kForeign;
  if (SameFile(backup.identity, *recorded.oldIdentity)) return Standing::kOwn;
  // Numbered anew since: still a second name of the data file, or a file of the user's own with no
  // other name. A file planted under the name (a hard link to a file elsewhere) is neither.
  if (backup.links == 2 && Present(data) && SameFile(backup.identity, data.identity)) {
    return Standing::kOwn;
  }
  // With no other name it can be only a file of the user's own runs: nobody else can make one
  // that is the user's. Its bytes are checked where the record has them.
  if (backup.links == 1 &&
      (!recorded.oldChecksum || ChecksumOf(*recorded.backup, backup) == recorded.oldChecksum)) {
    return Standing::kOwn;
  }
  return Standing::kForeign;
}

CommitJournal::Look CommitJournal::LookAt(const RecordedFile& recorded, bool back,
                                          FileOperation operation) {
  const std::string name = DataFileName(recorded.file);
  NameInfo data;
  Require(directory_.LookUp(name, data), recorded.file, operation);
  Look look;
  look.temporary = LookAtTemporary(recorded, data, operation);
  NameInfo backup;
  look.backup = LookAtBackup(recorded, data, operation, backup);
  look.backupLinked =
      look.backup == Standing::kOwn && Present(data) && SameFile(backup.identity, data.identity);

  bool isNew = false;
  bool isOld = false;
  const std::optional<std::uint64_t> checksum =
      Present(data) ? ChecksumOf(name, data) : std::nullopt;
  if (!recorded.newChecksum) {
    // The earlier format, which says nothing of the bytes: each name is taken for what that
    // version's steps left it. Forward, a temporary there is a file not yet placed; back, a
    // backup there is an old file not yet restored (or a second name of one never replaced).
    if (!back) {
      isNew = look.temporary != Standing::kOwn && Present(data);
      isOld = look.temporary == Standing::kOwn;
    } else if (recorded.backup) {
      isNew = look.backup == Standing::kOwn && !look.backupLinked;
      isOld = !isNew;
    } else {
      isNew = look.temporary != Standing::kOwn && Present(data);
      isOld = !isNew;
    }
  } else {
    isNew = data.kind == NameInfo::Kind::kFile && checksum == recorded.newChecksum;
    // Whether what the data file's name holds is the old file.
    const auto oldFileThere = [&] {
      // Nothing was there, or the old file is at its backup, moved aside.
      if (!Present(data)) return !recorded.backup || look.backup == Standing::kOwn;
      if (!recorded.backup) return false;
      if (look.backupLinked) return true;
      // The bytes decide where they are known: numbers may have been given anew.
      if (recorded.oldChecksum && checksum) return checksum == recorded.oldChecksum;
      if (recorded.oldIdentity && SameFile(data.identity, *recorded.oldIdentity)) return true;
      // Rolling back, a backup that is gone was put back over its data file (or was a second name
      // of one never replaced): its name was on the disk before the record, so only the rollback
      // took it, and what the data file's name holds is the old file, though a mount or a copy may
      // have numbered it anew. A newer set written over the files since shows in the entries
      // whose backups are still there, which then are neither old nor new.
      return back && look.backup == Standing::kAbsent;
    };
    isOld = oldFileThere();
  }
  look.data = isNew && isOld ? Holds::kBoth
              : isNew        ? Holds::kNew
              : isOld        ? Holds::kOld
                             : Holds::kNeither;
  // The new file this commit put there, and no other: another user's file of the same bytes
  // stays.
  look.dataRemovable = isNew && data.kind == NameInfo::Kind::kFile && data.links == 1 &&
                       data.yours && look.temporary != Standing::kOwn;
  return look;
}

void CommitJournal::SkipForeign(const std::string& name) {
  port_.Notice("left alone: " + name + " is not a file this user's runs made");
}

std::string CommitJournal::Unfinished() {
  return "the set is not yet whole: run lotto-setup again in " + port_.DirectoryPath() +
         " to finish it";
}

void CommitJournal::KeepBackup(Entry& entry) {
  const std::string name = DataFileName(entry.recorded.file);
  const DataFile file = entry.recorded.file;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string backup = BackupName(file, attempt == 0 ? runNumber_ : NameNumber());
    bool linked = false;
    const FileResult outcome = directory_.Link(name, backup, linked);
    if (outcome.Failed()) {
      if (outcome.Error().nameTaken && attempt + 1 < kNameAttempts) continue;
      ThrowFileFailure(file, FileOperation::kKeepBackup, outcome.Error());
    }
    if (!linked) {
      // The old file itself is moved to the backup name when its turn comes: that name must be
      // free, for a rename would replace what holds it.
      NameInfo info;
      Require(directory_.LookUp(backup, info), file, FileOperation::kKeepBackup, backup);
      if (Present(info)) continue;
      entry.moveAside = true;
    }
    entry.recorded.backup = backup;
    entry.backedUp = linked;
    // The old file as it stands now, through its new name where it has one. Its bytes are read
    // only where it has no second name: a backup that is a hard link is told by being one, and
    // one moved aside (a file system without hard links, FAT above all, which numbers its files
    // anew at every mount) by its bytes.
    const std::string& old = linked ? backup : name;
    NameInfo info;
    Require(directory_.LookUp(old, info), file, FileOperation::kKeepBackup);
    entry.recorded.oldIdentity = info.identity;
    if (!linked) entry.recorded.oldChecksum = ChecksumOf(old, info);
    return;
  }
  ThrowRefusal(file, FileOperation::kKeepBackup, kGeneralFailure,
               "every backup name is taken by a file that may not be removed");
}

std::string CommitJournal::WriteRecord(const std::vector<Entry>& entries) {
  CommitRecord record;
  for (const Entry& entry : entries) record.files.push_back(entry.recorded);
  const std::string text = FormatCommitRecord(record);
  for (int attempt = 0; attempt < kNameAttempts + 1; ++attempt) {
    // The plain name, which a later run finds even where it cannot list the directory; a
    // numbered one only where a record that may not be removed holds it.
    std::string name =
        NameOfRecord({RecordDirection::kForward, attempt == 0 ? std::string() : NameNumber()});
    std::unique_ptr<PortFile> file;
    // Writable by nobody else whatever the mask, as a record that is trusted must be.
    const FileResult created = directory_.CreateExclusive(name, kRecordPermissions, file);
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

void CommitJournal::UndoBeforeRecord(const std::vector<Entry>& entries) {
  // Nothing was renamed: what is left here is only in the way, and the next run removes what a
  // failure leaves of it.
  for (const Entry& entry : entries) {
    if (entry.recorded.backup && entry.backedUp) (void)directory_.Remove(*entry.recorded.backup);
  }
}

template <typename Step, typename Undo>
void CommitJournal::UndoOnFailure(Step step, Undo undo) {
  try {
    step();
  } catch (FileFailure& failure) {
    failure.aftermath = undo() ? kOldSet : Unfinished();
    throw;
  } catch (...) {
    (void)undo();
    throw;
  }
}

void CommitJournal::Commit(std::span<const CommitFile> files) {
  std::vector<Entry> entries;
  entries.reserve(files.size());
  for (const CommitFile& file : files) {
    Entry entry;
    entry.recorded.file = file.file;
    entry.recorded.temporary = file.temporary;
    entry.recorded.temporaryIdentity = file.temporaryIdentity;
    entry.recorded.newChecksum = file.checksum;
    entries.push_back(entry);
  }
  const TerminationDeferred deferred(port_);
  std::string record;
  UndoOnFailure(
      [&] {
        for (std::size_t i = 0; i < files.size(); ++i) {
          if (files[i].hasOld) KeepBackup(entries[i]);
        }
        // Every temporary and backup named on the disk before a record can name them: a record
        // whose files were lost with a power cut would finish nothing.
        Require(directory_.Sync(), kNoDataFile, FileOperation::kSyncDirectory);
        record = WriteRecord(entries);
      },
      [&] {
        UndoBeforeRecord(entries);
        return true;
      });
  // From here the temporaries are the record's, which finishes the set with them: a stop for a
  // fault or for lack of memory must leave them.
  for (const CommitFile& file : files) ForgetTemporaryFile(file.file);
  UndoOnFailure([&] { Require(directory_.Sync(), kNoDataFile, FileOperation::kSyncDirectory); },
                [&] {
                  // Whether the record is on the disk nobody can tell: it stays, with its
                  // temporaries, and the next run finishes the set, forward or back.
                  keepsTemporaries_ = true;
                  return false;
                });
  RollForward(record, entries);
}

void CommitJournal::RenameIntoPlace(std::vector<Entry>& entries) {
  for (Entry& entry : entries) {
    if (entry.placed) continue;
    const DataFile file = entry.recorded.file;
    const std::string name = DataFileName(file);
    if (entry.recorded.backup && !entry.backedUp) {
      if (!entry.moveAside) {
        // Taken up from a record: the backup this commit had not made yet.
        bool linked = false;
        Require(directory_.Link(name, *entry.recorded.backup, linked), file,
                FileOperation::kKeepBackup);
        entry.backedUp = linked;
        entry.moveAside = !linked;
      }
      if (entry.moveAside) {
        Require(directory_.Replace(name, *entry.recorded.backup), file, FileOperation::kKeepBackup);
        entry.backedUp = true;
      }
    }
    Require(directory_.Replace(entry.recorded.temporary, name), file, FileOperation::kRename);
    entry.placed = true;
  }
}

void CommitJournal::RollForward(const std::string& record, std::vector<Entry>& entries) {
  UndoOnFailure([&] { RenameIntoPlace(entries); }, [&] { return RollBack(record, entries); });
  try {
    Require(directory_.Sync(), kNoDataFile, FileOperation::kSyncDirectory);
  } catch (FileFailure& failure) {
    // The renames may not be on the disk yet: the record stays for the next run.
    failure.aftermath = Unfinished();
    throw;
  }
  try {
    for (const Entry& entry : entries) {
      if (entry.recorded.backup && entry.backedUp) {
        Require(directory_.Remove(*entry.recorded.backup), entry.recorded.file,
                FileOperation::kRemoveBackup, *entry.recorded.backup);
      }
    }
    // Not flushed: should the removals be lost, the next run finds the record with every file
    // new, and removes what is left.
    Require(directory_.Remove(record), kNoDataFile, FileOperation::kRemoveRecord, record);
  } catch (FileFailure& failure) {
    // Every new file is in place; what is left over the next run removes.
    failure.aftermath = kNewSet;
    throw;
  }
}

std::string CommitJournal::TurnBack(const std::string& record) {
  // The record's own twin first (".lotto-setup-commit" -> ".lotto-setup-rollback"), then
  // numbered names: never one that is taken, which the rename would replace.
  const std::optional<RecordName> forward = RecordNameOf(record);
  for (int attempt = 0; attempt <= kNameAttempts; ++attempt) {
    const std::string number = attempt == 0 && forward ? forward->number : NameNumber();
    std::string candidate = NameOfRecord({RecordDirection::kBack, number});
    NameInfo info;
    Require(directory_.LookUp(candidate, info), kNoDataFile, FileOperation::kRollBackRecord,
            candidate);
    if (Present(info)) continue;
    Require(directory_.Replace(record, candidate), kNoDataFile, FileOperation::kRollBackRecord,
            record);
    // Nothing is restored before the direction is on the disk.
    Require(directory_.Sync(), kNoDataFile, FileOperation::kSyncDirectory);
    return candidate;
  }
  ThrowRefusal(kNoDataFile, FileOperation::kRollBackRecord, kGeneralFailure,
               "every name for the rollback record is taken by a file that may not be removed");
}

bool CommitJournal::RollBack(const std::string& record, const std::vector<Entry>& entries) {
  bool restored = false;
  try {
    const std::string back = TurnBack(record);
    RestoreOldFiles(back, entries, restored);
    return true;
  } catch (...) {
    // The failure that made the commit roll back is the one reported; what is left undone here
    // the next run finishes. While the record may still say forward, it needs the temporaries.
    keepsTemporaries_ = true;
    return restored;
  }
}

void CommitJournal::RestoreOldFiles(const std::string& record, const std::vector<Entry>& entries,
                                    bool& restored) {
  // Every file is tried, whatever fails before it; the first failure is the one reported, and
  // the record stays for the next run while any file is not back.
  std::optional<FileFailure> first;
  for (const Entry& entry : entries) {
    const DataFile file = entry.recorded.file;
    try {
      const std::string name = DataFileName(file);
      const Look look = LookAt(entry.recorded, true, FileOperation::kRestore);
      if (entry.recorded.backup && look.backup == Standing::kOwn) {
        if (look.backupLinked) {
          // A second name of a file never replaced.
          Require(directory_.Remove(*entry.recorded.backup), file, FileOperation::kRestore,
                  *entry.recorded.backup);
        } else {
          Require(directory_.Replace(*entry.recorded.backup, name), file, FileOperation::kRestore);
        }
      } else if (entry.recorded.backup && !HoldsOld(look.data)) {
        ThrowRefusal(file, FileOperation::kRestore, kGeneralFailure,
                     "its backup is no longer there");
      } else if (!entry.recorded.backup && look.dataRemovable) {
        // There was no old file, and the new one went into its place.
        Require(directory_.Remove(name), file, FileOperation::kRestore);
      }
      if (look.temporary == Standing::kOwn) {
        Require(directory_.Remove(entry.recorded.temporary), file, FileOperation::kRemoveLeftover,
                entry.recorded.temporary);
      }
    } catch (const FileFailure& failure) {
      if (!first) first.emplace(failure);
    }
  }
  if (first) throw *first;
  Require(directory_.Sync(), kNoDataFile, FileOperation::kSyncDirectory);
  restored = true;
  // Not flushed: a record found again with every file old is finished at once.
  Require(directory_.Remove(record), kNoDataFile, FileOperation::kRemoveRecord, record);
}

void CommitJournal::RemoveCutOffRecord(const std::string& name,
                                       const std::vector<std::string>& leftovers) {
  // Cut off while it was written: nothing was renamed yet, so its backups are second names of
  // files still in place, and its temporaries are not needed.
  for (const std::string& leftover : leftovers) {
    const std::optional<DataFile> temporary = TemporaryOf(leftover);
    const DataFile file = temporary ? *temporary : BackupOf(leftover).value();
    NameInfo data;
    Require(directory_.LookUp(DataFileName(file), data), file, FileOperation::kRemoveLeftover);
    NameInfo info;
    Require(directory_.LookUp(leftover, info), file, FileOperation::kRemoveLeftover, leftover);
    if (!Present(info)) continue;
    const bool own =
        temporary ? info.kind == NameInfo::Kind::kFile && info.links == 1 &&
                        OwnedAsRunsMake(info, data, false)
                  : (info.kind == NameInfo::Kind::kFile || info.kind == NameInfo::Kind::kLink) &&
                        OwnedAsRunsMake(info, data, true) && Present(data) &&
                        SameFile(info.identity, data.identity);
    if (!own) {
      SkipForeign(leftover);
      continue;
    }
    Require(directory_.Remove(leftover), file, FileOperation::kRemoveLeftover, leftover);
  }
  Require(directory_.Remove(name), kNoDataFile, FileOperation::kRemoveRecord, name);
}

void CommitJournal::DropSuperseded(const std::string& name, const std::vector<Entry>& entries) {
  port_.Notice("dropped " + name + ": the data files have changed since it was written");
  const bool back = RecordNameOf(name)->direction == RecordDirection::kBack;
  for (const Entry& entry : entries) {
    const DataFile file = entry.recorded.file;
    const Look look = LookAt(entry.recorded, back, FileOperation::kRemoveLeftover);
    if (look.temporary == Standing::kOwn) {
      Require(directory_.Remove(entry.recorded.temporary), file, FileOperation::kRemoveLeftover,
              entry.recorded.temporary);
    }
    // A backup goes where the data file's name holds something: never the one copy of a file
    // whose name is empty.
    NameInfo data;
    Require(directory_.LookUp(DataFileName(file), data), file, FileOperation::kRemoveLeftover);
    if (look.backup == Standing::kOwn && Present(data)) {
      Require(directory_.Remove(*entry.recorded.backup), file, FileOperation::kRemoveLeftover,
              *entry.recorded.backup);
    }
  }
  Require(directory_.Remove(name), kNoDataFile, FileOperation::kRemoveRecord, name);
}

bool CommitJournal::IsUsersRecord(const std::string& name, RecordCourse& course) {
  NameInfo& info = course.info;
  Require(directory_.LookUp(name, info), kNoDataFile, FileOperation::kReadRecord, name);
  if (!Present(info)) {
    course.course = Course::kNone;
    return false;
  }
  // A directory, a pipe, a device or another user's file of that name is no record of this
  // user's runs: neither it nor anything it names is acted on.
  if (info.kind != NameInfo::Kind::kFile || !info.yours || info.othersMayWrite || info.links != 1) {
    course.course = Course::kLeftAlone;
    return false;
  }
  return true;
}

void CommitJournal::ReadCourse(const std::string& name, RecordCourse& course) {
  Replaceability verdict = Replaceability::kYes;
  Require(directory_.CheckReplaceable(name, verdict), kNoDataFile, FileOperation::kReadRecord,
          name);
  if (BlocksRemoval(verdict)) {
    course.course = Course::kKept;  // left alone, as is all the user may not remove
    return;
  }
  std::string text;
  Require(directory_.ReadContents(name, course.info, kMaxRecordSize, text), kNoDataFile,
          FileOperation::kReadRecord, name);
  course.parsed = ParseCommitRecord(text);
  if (!course.parsed.complete) {
    course.course = Course::kRemoveCutOff;
    return;
  }

  const bool forwardRecord = RecordNameOf(name)->direction == RecordDirection::kForward;
  bool superseded = false;
  bool forward = true;
  bool back = true;
  for (const RecordedFile& recorded : course.parsed.complete->files) {
    Entry entry;
    entry.recorded = recorded;
    const Look look = LookAt(recorded, !forwardRecord, FileOperation::kReadRecord);
    if (look.temporary == Standing::kForeign) course.foreign.push_back(recorded.temporary);
    if (look.backup == Standing::kForeign) course.foreign.push_back(*recorded.backup);
    entry.placed = HoldsNew(look.data) && look.temporary != Standing::kOwn;
    entry.backedUp = look.backup == Standing::kOwn;
    superseded = superseded || look.data == Holds::kNeither;
    forward = forward && (HoldsNew(look.data) || look.temporary == Standing::kOwn);
    back = back && (HoldsOld(look.data) ||
                    (recorded.backup ? look.backup == Standing::kOwn : look.dataRemovable));
    course.entries.push_back(entry);
  }
  if (superseded || !(forwardRecord ? forward || back : back)) {
    course.course = Course::kDropSuperseded;
  } else if (forwardRecord && forward) {
    course.course = Course::kRollForward;
  } else if (forwardRecord) {
    // A temporary is gone that was never put in place: the new set cannot be made whole, and
    // the old one is restored.
    course.course = Course::kRollBack;
  } else {
    course.course = Course::kFinishRollback;
  }
}

CommitJournal::RecordCourse CommitJournal::CourseOf(const std::string& name) {
  RecordCourse course;
  if (IsUsersRecord(name, course)) ReadCourse(name, course);
  return course;
}

bool CommitJournal::RecoverRecord(const std::string& name) {
  RecordCourse course;
  if (!IsUsersRecord(name, course)) {
    if (course.course == Course::kLeftAlone) SkipForeign(name);
    return false;
  }
  try {
    ReadCourse(name, course);
    for (const std::string& foreign : course.foreign) SkipForeign(foreign);
    switch (course.course) {
      case Course::kNone:
      case Course::kLeftAlone:
      case Course::kKept:
        return false;
      case Course::kRemoveCutOff:
        try {
          RemoveCutOffRecord(name, course.parsed.leftovers);
        } catch (FileFailure& failure) {
          // Nothing was renamed under such a record: whatever is left of it, the set is old.
          failure.aftermath = kOldSet;
          throw;
        }
        break;
      case Course::kDropSuperseded:
        DropSuperseded(name, course.entries);
        break;
      case Course::kRollForward:
        RollForward(name, course.entries);
        break;
      case Course::kRollBack: {
        bool restored = false;
        RestoreOldFiles(TurnBack(name), course.entries, restored);
        break;
      }
      case Course::kFinishRollback: {
        bool restored = false;
        try {
          RestoreOldFiles(name, course.entries, restored);
        } catch (FileFailure& failure) {
          if (restored) failure.aftermath = kOldSet;
          throw;
        }
        break;
      }
    }
  } catch (FileFailure& failure) {
    if (failure.aftermath.empty()) failure.aftermath = Unfinished();
    throw;
  }
  return true;
}

std::vector<std::string> CommitJournal::RecordNames(const std::vector<std::string>* listing) {
  std::vector<std::string> names = {NameOfRecord({RecordDirection::kForward, ""}),
                                    NameOfRecord({RecordDirection::kBack, ""})};
  if (listing != nullptr) {
    for (const std::string& name : *listing) {
      const std::optional<RecordName> record = RecordNameOf(name);
      if (record && !record->number.empty()) names.push_back(name);
    }
  }
  return names;
}

bool CommitJournal::Recover(const std::vector<std::string>* listing) {
  const TerminationDeferred deferred(port_);
  bool acted = false;
  for (const std::string& name : RecordNames(listing)) acted = RecoverRecord(name) || acted;
  return acted;
}
