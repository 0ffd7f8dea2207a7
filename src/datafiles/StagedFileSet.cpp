// The set's steps, each a port operation whose failure is fatal with its own location.
#include "datafiles/StagedFileSet.h"

#include <algorithm>
#include <stdexcept>

#include "datafiles/ThrowFileFailure.h"
#include "datafiles/UnplacedFiles.h"

namespace {

constexpr std::string_view kTemporaryPrefix = ".lotto-setup-tmp.";
// What a failure concerns when it is not one of the data files.
constexpr std::optional<DataFile> kTheDirectory = std::nullopt;

void Require(const FileOutcome& outcome, std::optional<DataFile> file, FileOperation operation) {
  if (outcome.Failed()) ThrowFileFailure(file, operation, outcome.Error());
}

}  // namespace

bool StagedFileSet::IsTemporaryName(std::string_view name) {
  if (!name.starts_with(kTemporaryPrefix)) return false;
  name.remove_prefix(kTemporaryPrefix.size());
  for (const DataFile file : AllDataFiles()) {
    const std::string_view dataName = DataFileName(file);
    if (name.size() <= dataName.size() + 1 || !name.starts_with(dataName) ||
        name[dataName.size()] != '.') {
      continue;
    }
    const std::string_view number = name.substr(dataName.size() + 1);
    return number.find_first_not_of("0123456789") == std::string_view::npos;
  }
  return false;
}

StagedFileSet::StagedFileSet(FilePort& port, std::span<const DataFile> files) : port_(port) {
  Require(port_.OpenDirectory(directory_), kTheDirectory, FileOperation::kOpenDirectory);
  Require(directory_->Lock(), kTheDirectory, FileOperation::kLockDirectory);
  CheckFileSystem();
  entries_.reserve(files.size());
  for (const DataFile file : files) {
    Entry entry;
    entry.file = file;
    entries_.push_back(entry);
    CheckName(entries_.back());
  }
  RemoveLeftovers();
}

StagedFileSet::~StagedFileSet() {
  for (Entry& entry : entries_) {
    if (entry.temporary.empty() || entry.placed) continue;
    // Nothing to do about a failure here: the next run removes what is left.
    if (entry.created) (void)directory_->Remove(entry.temporary);
    ForgetUnplacedFile(entry.file);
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
  NameInfo found;
  Require(directory_->LookUp(DataFileName(entry.file), found), entry.file,
          FileOperation::kTestName);
  switch (found.kind) {
    case NameInfo::Kind::kAbsent:
    // A symbolic link is replaced by the new file, never followed; its own bits mean nothing.
    case NameInfo::Kind::kLink:
      return;
    case NameInfo::Kind::kDirectory:
      ThrowRefusal(entry.file, FileOperation::kRefuseNotAFile, 5, "it is a directory");
    case NameInfo::Kind::kOther:
      ThrowRefusal(entry.file, FileOperation::kRefuseNotAFile, 5, "it is not an ordinary file");
    case NameInfo::Kind::kFile:
      if (found.readOnly) {
        ThrowRefusal(entry.file, FileOperation::kRefuseReadOnly, 5, "the file is read-only");
      }
      entry.permissions = found.permissions;
      return;
  }
}

void StagedFileSet::RemoveLeftovers() {
  std::vector<std::string> names;
  Require(directory_->ListNames(names), kTheDirectory, FileOperation::kReadDirectory);
  for (const std::string& name : names) {
    if (!IsTemporaryName(name)) continue;
    NameInfo found;
    Require(directory_->LookUp(name, found), kTheDirectory, FileOperation::kReadDirectory);
    // Gone meanwhile, or something no run of this program made.
    if (found.kind != NameInfo::Kind::kFile && found.kind != NameInfo::Kind::kLink) continue;
    Require(directory_->Remove(name), kTheDirectory, FileOperation::kRemoveLeftover);
  }
}

StagedFileSet::Entry& StagedFileSet::EntryFor(DataFile file) {
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [file](const Entry& entry) { return entry.file == file; });
  if (found != entries_.end()) return *found;
  throw std::logic_error(std::string("not a file of this run: ") + DataFileName(file));
}

void StagedFileSet::Stage(DataFile file, std::string_view contents) {
  Entry& entry = EntryFor(file);
  if (!entry.temporary.empty()) {
    throw std::logic_error(std::string("written twice: ") + DataFileName(file));
  }
  entry.temporary = std::string(kTemporaryPrefix) + DataFileName(file) + "." +
                    std::to_string(port_.ProcessNumber());
  // Registered before it exists, so that a signal arriving during the create still removes it.
  if (!RegisterUnplacedFile(file, entry.temporary.c_str())) {
    throw std::logic_error("temporary name too long: " + entry.temporary);
  }
  std::unique_ptr<PortFile> output;
  Require(directory_->CreateExclusive(entry.temporary, entry.permissions, output), file,
          FileOperation::kCreate);
  entry.created = true;
  stageOrder_.push_back(&entry);

  // The creation's permissions went through the process's mask; the old file's are restored
  // exactly.
  if (entry.permissions) {
    Require(output->KeepPermissions(*entry.permissions), file, FileOperation::kSetMode);
  }
  Require(output->Write(contents), file, FileOperation::kWrite);
  Require(output->Flush(), file, FileOperation::kFlush);
  Require(output->Close(), file, FileOperation::kClose);
  entry.staged = true;
}

void StagedFileSet::PlaceAll() {
  const auto unwritten = std::find_if(entries_.begin(), entries_.end(),
                                      [](const Entry& entry) { return !entry.staged; });
  if (unwritten != entries_.end()) {
    throw std::logic_error(std::string("not written: ") + DataFileName(unwritten->file));
  }
  for (Entry* entry : stageOrder_) {
    Require(directory_->Replace(entry->temporary, DataFileName(entry->file)), entry->file,
            FileOperation::kRename);
    entry->placed = true;
    ForgetUnplacedFile(entry->file);
  }
  Require(directory_->Sync(), kTheDirectory, FileOperation::kSyncDirectory);
}
