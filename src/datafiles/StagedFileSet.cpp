// The set's steps, each a port operation whose failure is fatal with its own location.
#include "datafiles/StagedFileSet.h"

#include <algorithm>
#include <stdexcept>

#include "datafiles/FileFailure.h"
#include "datafiles/RunFileNames.h"
#include "datafiles/TemporaryFileRegistry.h"

namespace {

// What a failure concerns when it is not one of the data files.
constexpr std::optional<DataFile> kTheDirectory = std::nullopt;

// A temporary's name a stale file holds is passed over for the next; this many are tried.
constexpr int kNameAttempts = 16;

constexpr int kAccessDenied = 5;

struct Refusal {
  Replaceability verdict;
  FileOperation operation;
  const char* reason;
};

constexpr Refusal kRefusals[] = {
    {Replaceability::kReadOnly, FileOperation::kRefuseReadOnly, "the file is read-only"},
    {Replaceability::kAnotherUsers, FileOperation::kRefuseAnotherUsers,
     "it is another user's, and the directory lets only a file's owner replace it"},
    {Replaceability::kImmutable, FileOperation::kRefuseImmutable, "the file is immutable"},
    {Replaceability::kAppendOnly, FileOperation::kRefuseAppendOnly, "the file is append-only"},
    {Replaceability::kMountPoint, FileOperation::kRefuseMountPoint, "something is mounted on it"},
};

}  // namespace

bool StagedFileSet::IsTemporaryName(std::string_view name) {
  return TemporaryOf(name).has_value();
}

StagedFileSet::StagedFileSet(FilePort& port, std::span<const DataFile> files) : port_(port) {
  Require(port_.OpenDirectory(directory_), kTheDirectory, FileOperation::kOpenDirectory);
  // Nothing is touched before the lock is held: a run that cannot have it changes nothing, not
  // even a set its own user's earlier run left unfinished, which another run may be finishing.
  Require(directory_->Lock(), kTheDirectory, FileOperation::kLockDirectory);
  CheckFileSystem();
  runNumber_ = std::to_string(port_.RandomNumber());
  journal_.emplace(port_, *directory_, runNumber_);
  entries_.reserve(files.size());
  for (const DataFile file : files) {
    Entry entry;
    entry.file = file;
    entries_.push_back(entry);
  }
  // Every name is checked before anything is changed, an earlier run's record carried out
  // included: a run that one of them stops changes nothing.
  for (Entry& entry : entries_) CheckName(entry);
  std::vector<std::string> names;
  bool listed = false;
  if (const FileResult listing = directory_->ListNames(names, listed); listing.Failed()) {
    // The records under the plain names are reached all the same, and a set a stopped run left
    // half done is finished before the run ends with the failure.
    journal_->Recover(nullptr);
    Require(listing, kTheDirectory, FileOperation::kReadDirectory);
  }
  // What the names hold now, where a recovery changed them.
  if (journal_->Recover(listed ? &names : nullptr)) {
    for (Entry& entry : entries_) CheckName(entry);
  }
  // Where the directory cannot be listed, other runs' leftovers cannot be found; the run's own
  // names are reached all the same.
  if (listed) RemoveLeftovers(names);
}

StagedFileSet::~StagedFileSet() {
  const bool keep = journal_ && journal_->KeepsTemporaries();
  for (Entry& entry : entries_) {
    if (entry.temporary.empty() || entry.placed) continue;
    // Nothing to do about a failure here: the next run removes what is left.
    if (entry.created && !keep) (void)directory_->Remove(entry.temporary);
    ForgetTemporaryFile(entry.file);
  }
}

void StagedFileSet::CheckFileSystem() {
  bool readOnly = false;
  Require(directory_->TestReadOnly(readOnly), kTheDirectory, FileOperation::kTestFileSystem);
  if (readOnly) {
    ThrowRefusal(kTheDirectory, FileOperation::kTestFileSystem, 150,
                 "the file system is read-only");
  }
}

void StagedFileSet::CheckName(Entry& entry) {
  const std::string name = DataFileName(entry.file);
  NameInfo found;
  Require(directory_->LookUp(name, found), entry.file, FileOperation::kTestName);
  entry.attributes.reset();
  switch (found.kind) {
    case NameInfo::Kind::kAbsent:
      return;
    case NameInfo::Kind::kDirectory:
      ThrowRefusal(entry.file, FileOperation::kRefuseNotAFile, kAccessDenied, "it is a directory");
    case NameInfo::Kind::kOther:
      ThrowRefusal(entry.file, FileOperation::kRefuseNotAFile, kAccessDenied,
                   "it is not an ordinary file");
    case NameInfo::Kind::kFile:
    case NameInfo::Kind::kLink:
      break;
  }
  Replaceability verdict = Replaceability::kYes;
  Require(directory_->CheckReplaceable(name, verdict), entry.file, FileOperation::kTestName);
  for (const Refusal& refusal : kRefusals) {
    if (refusal.verdict == verdict) {
      ThrowRefusal(entry.file, refusal.operation, kAccessDenied, refusal.reason);
    }
  }
  // A symbolic link is replaced by the new file, never followed; its own bits mean nothing.
  if (found.kind == NameInfo::Kind::kFile) entry.attributes = found.attributes;
}

void StagedFileSet::RemoveLeftovers(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    std::optional<DataFile> file = TemporaryOf(name);
    if (!file) file = BackupOf(name);
    if (!file) continue;
    NameInfo found;
    Require(directory_->LookUp(name, found), kTheDirectory, FileOperation::kReadDirectory, name);
    // Gone meanwhile, or something no run of this program made.
    if (found.kind != NameInfo::Kind::kFile && found.kind != NameInfo::Kind::kLink) continue;
    Replaceability verdict = Replaceability::kYes;
    Require(directory_->CheckReplaceable(name, verdict), kTheDirectory,
            FileOperation::kReadDirectory, name);
    // Another user's in a sticky directory, say: left alone, and the run's own names pass it by.
    if (BlocksRemoval(verdict)) continue;
    // Only what a run of this user's could have left: a file of the user's own, a temporary with
    // its one name, a backup with no other name or with the data file's beside its own. A name
    // planted for another file (a hard link to one elsewhere) is none of these.
    if (!found.yours) continue;
    if (TemporaryOf(name) ? found.links != 1 : found.links != 1 && !SecondNameOf(*file, found)) {
      continue;
    }
    Require(directory_->Remove(name), file, FileOperation::kRemoveLeftover, name);
  }
}

bool StagedFileSet::SecondNameOf(DataFile file, const NameInfo& found) {
  NameInfo data;
  Require(directory_->LookUp(DataFileName(file), data), file, FileOperation::kRemoveLeftover);
  return found.links == 2 && data.kind != NameInfo::Kind::kAbsent &&
         SameFile(data.identity, found.identity);
}

StagedFileSet::Entry& StagedFileSet::EntryFor(DataFile file) {
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [file](const Entry& entry) { return entry.file == file; });
  if (found != entries_.end()) return *found;
  throw std::logic_error(std::string("not a file of this run: ") + DataFileName(file));
}

std::unique_ptr<PortFile> StagedFileSet::CreateTemporary(Entry& entry) {
  std::optional<FilePermissions> permissions;
  if (entry.attributes) permissions = entry.attributes->permissions;
  for (int attempt = 0;; ++attempt) {
    // A number of its own for every further attempt, so that nobody who saw one name can take
    // the next in advance.
    entry.temporary =
        TemporaryName(entry.file, attempt == 0 ? runNumber_ : std::to_string(port_.RandomNumber()));
    // Registered before it exists, so that a signal arriving during the create still removes it.
    if (!RegisterTemporaryFile(entry.file, entry.temporary.c_str())) {
      throw std::logic_error("temporary name too long: " + entry.temporary);
    }
    std::unique_ptr<PortFile> output;
    const FileResult created = directory_->CreateExclusive(entry.temporary, permissions, output);
    if (!created.Failed()) return output;
    // A stale temporary the user may not remove holds the name.
    if (!created.Error().nameTaken || attempt + 1 == kNameAttempts) {
      ThrowFileFailure(entry.file, FileOperation::kCreate, created.Error());
    }
  }
}

void StagedFileSet::Stage(DataFile file, std::string_view contents, bool hasOld) {
  Entry& entry = EntryFor(file);
  if (!entry.temporary.empty()) {
    throw std::logic_error(std::string("written twice: ") + DataFileName(file));
  }
  entry.hasOld = hasOld;
  const std::unique_ptr<PortFile> output = CreateTemporary(entry);
  entry.created = true;
  stageOrder_.push_back(&entry);
  // What the commit record says of it: which file it is, and its bytes.
  Require(output->Identify(entry.identity), file, FileOperation::kCreate);
  entry.checksum = ContentChecksum(contents);

  // The creation's permissions went through the process's mask; the old file's are restored
  // exactly, and its owner where the user may give files away.
  if (entry.attributes) {
    Require(output->KeepOwner(*entry.attributes), file, FileOperation::kSetOwner);
    Require(output->KeepPermissions(*entry.attributes), file, FileOperation::kSetMode);
  }
  Require(output->Write(contents), file, FileOperation::kWrite);
  Require(output->Flush(), file, FileOperation::kFlush);
  Require(output->Close(), file, FileOperation::kClose);
  entry.staged = true;
}

void StagedFileSet::Commit() {
  const auto unwritten = std::find_if(entries_.begin(), entries_.end(),
                                      [](const Entry& entry) { return !entry.staged; });
  if (unwritten != entries_.end()) {
    throw std::logic_error(std::string("not written: ") + DataFileName(unwritten->file));
  }
  std::vector<CommitFile> files(stageOrder_.size());
  std::transform(stageOrder_.begin(), stageOrder_.end(), files.begin(), [](const Entry* entry) {
    return CommitFile{.file = entry->file,
                      .temporary = entry->temporary,
                      .temporaryIdentity = entry->identity,
                      .checksum = entry->checksum,
                      .hasOld = entry->hasOld};
  });
  journal_->Commit(files);
  for (Entry* entry : stageOrder_) entry->placed = true;
}
