// Writing a set of data files through temporaries and putting them in place together.
#include "datafiles/StagedFileSet.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "datafiles/ThrowFileFailure.h"
#include "datafiles/UnplacedFiles.h"
#include "text/posix/RetryInterrupted.h"

namespace {

constexpr std::string_view kTemporaryPrefix = ".lotto-setup-tmp.";
constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file
constexpr mode_t kPermissionBits = 0777;

std::string TemporaryNameFor(DataFile file) {
  return std::string(kTemporaryPrefix) + DataFileName(file) + "." + std::to_string(::getpid());
}

std::size_t SlotOf(DataFile file) {
  return static_cast<std::size_t>(file);
}

// fsync(): 0, or -1 with errno set. EINVAL is a file system that cannot flush this kind of file
// (some network and FUSE file systems, directories on a few); the bytes are written all the
// same, so there is nothing left to fail. Any other failure is final: the kernel may already
// have dropped the pages it could not write, so a second fsync would report a false success.
int Flush(FileSystem& fileSystem, int fd) {
  if (RetryInterrupted([&] { return fileSystem.Sync(fd); }) == 0 || errno == EINVAL) return 0;
  return -1;
}

int OpenCurrentDirectory(FileSystem& fileSystem) {
  const int fd = RetryInterrupted([&] { return fileSystem.OpenDirectory("."); });
  if (fd < 0) ThrowFileFailure(DataFile::kDirectory, FileOperation::kOpenDirectory, errno);
  return fd;
}

}  // namespace

bool StagedFileSet::IsTemporaryName(std::string_view name) {
  if (!name.starts_with(kTemporaryPrefix)) return false;
  name.remove_prefix(kTemporaryPrefix.size());
  for (const DataFile file : DataFilesForRun(6)) {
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

StagedFileSet::StagedFileSet(FileSystem& fileSystem, std::span<const DataFile> files)
    : fileSystem_(fileSystem), directory_(fileSystem, OpenCurrentDirectory(fileSystem)) {
  if (RetryInterrupted([&] { return fileSystem_.Lock(directory_.Get()); }) < 0) {
    ThrowFileFailure(DataFile::kDirectory, FileOperation::kLockDirectory, errno);
  }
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
    if (entry.created) {
      // Nothing to do about a failure here: the next run removes what is left.
      (void)RetryInterrupted(
          [&] { return fileSystem_.Remove(directory_.Get(), entry.temporary.c_str()); });
    }
    ForgetUnplacedFile(SlotOf(entry.file));
  }
}

void StagedFileSet::CheckFileSystem() {
  struct statvfs status {};
  if (RetryInterrupted([&] { return fileSystem_.StatFileSystem(directory_.Get(), &status); }) < 0) {
    ThrowFileFailure(DataFile::kDirectory, FileOperation::kTestFileSystem, errno);
  }
  if ((status.f_flag & ST_RDONLY) != 0) {
    ThrowRefusal(DataFile::kDirectory, FileOperation::kTestFileSystem, 150,
                 "the file system is read-only");
  }
}

void StagedFileSet::CheckName(Entry& entry) {
  struct stat status {};
  const char* name = DataFileName(entry.file);
  if (RetryInterrupted([&] { return fileSystem_.StatName(directory_.Get(), name, &status); }) < 0) {
    if (errno == ENOENT) return;
    ThrowFileFailure(entry.file, FileOperation::kTestName, errno);
  }
  // A symbolic link is replaced by the new file, never followed; its own bits mean nothing.
  if (S_ISLNK(status.st_mode)) return;
  if (S_ISDIR(status.st_mode)) {
    ThrowRefusal(entry.file, FileOperation::kRefuseNotAFile, 5, "it is a directory");
  }
  if (!S_ISREG(status.st_mode)) {
    ThrowRefusal(entry.file, FileOperation::kRefuseNotAFile, 5, "it is not an ordinary file");
  }
  // Decided from the mode bits, not by trying, so that it holds for root as well.
  if ((status.st_mode & S_IWUSR) == 0) {
    ThrowRefusal(entry.file, FileOperation::kRefuseReadOnly, 5, "the file is read-only");
  }
  entry.keepPermissions = true;
  entry.permissions = status.st_mode & kPermissionBits;
}

void StagedFileSet::RemoveLeftovers() {
  std::vector<std::string> names;
  if (RetryInterrupted([&] { return fileSystem_.ReadDirectory(directory_.Get(), names); }) < 0) {
    ThrowFileFailure(DataFile::kDirectory, FileOperation::kReadDirectory, errno);
  }
  for (const std::string& name : names) {
    if (!IsTemporaryName(name)) continue;
    struct stat status {};
    if (RetryInterrupted(
            [&] { return fileSystem_.StatName(directory_.Get(), name.c_str(), &status); }) < 0) {
      if (errno == ENOENT) continue;
      ThrowFileFailure(DataFile::kDirectory, FileOperation::kReadDirectory, errno);
    }
    if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) continue;
    if (RetryInterrupted([&] { return fileSystem_.Remove(directory_.Get(), name.c_str()); }) < 0 &&
        errno != ENOENT) {
      ThrowFileFailure(DataFile::kDirectory, FileOperation::kRemoveLeftover, errno);
    }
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
  entry.temporary = TemporaryNameFor(file);
  // Registered before it exists, so that a signal arriving during the create still removes it.
  if (!RegisterUnplacedFile(SlotOf(file), entry.temporary.c_str())) {
    throw std::logic_error("temporary name too long: " + entry.temporary);
  }
  const mode_t mode = entry.keepPermissions ? entry.permissions : kNewFileMode;
  const int fd = RetryInterrupted(
      [&] { return fileSystem_.CreateFile(directory_.Get(), entry.temporary.c_str(), mode); });
  if (fd < 0) ThrowFileFailure(file, FileOperation::kCreate, errno);
  entry.created = true;
  stageOrder_.push_back(&entry);

  FileDescriptor output(fileSystem_, fd);
  // The create's mode went through the umask; the old file's bits are restored exactly.
  if (entry.keepPermissions &&
      RetryInterrupted([&] { return fileSystem_.ChangeMode(fd, entry.permissions); }) < 0) {
    ThrowFileFailure(file, FileOperation::kSetMode, errno);
  }
  WriteAll(fd, file, contents);
  if (Flush(fileSystem_, fd) < 0) {
    ThrowFileFailure(file, FileOperation::kFlush, errno);
  }
  if (output.Close() < 0) ThrowFileFailure(file, FileOperation::kClose, errno);
  entry.staged = true;
}

void StagedFileSet::WriteAll(int fd, DataFile file, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written =
        RetryInterrupted([&] { return fileSystem_.Write(fd, contents.data(), contents.size()); });
    if (written < 0) ThrowFileFailure(file, FileOperation::kWrite, errno);
    // A write that takes nothing and reports no error is a disk that is full.
    if (written == 0) ThrowFileFailure(file, FileOperation::kWrite, ENOSPC);
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
}

void StagedFileSet::PlaceAll() {
  const auto unwritten = std::find_if(entries_.begin(), entries_.end(),
                                      [](const Entry& entry) { return !entry.staged; });
  if (unwritten != entries_.end()) {
    throw std::logic_error(std::string("not written: ") + DataFileName(unwritten->file));
  }
  for (Entry* entry : stageOrder_) {
    const char* name = DataFileName(entry->file);
    if (RetryInterrupted([&] {
          return fileSystem_.Rename(directory_.Get(), entry->temporary.c_str(), name);
        }) < 0) {
      ThrowFileFailure(entry->file, FileOperation::kRename, errno);
    }
    entry->placed = true;
    ForgetUnplacedFile(SlotOf(entry->file));
  }
  if (Flush(fileSystem_, directory_.Get()) < 0) {
    ThrowFileFailure(DataFile::kDirectory, FileOperation::kSyncDirectory, errno);
  }
}
