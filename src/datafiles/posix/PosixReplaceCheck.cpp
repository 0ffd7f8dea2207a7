// The checks behind the verdict, each one system call through PosixFileCalls.
#include "datafiles/posix/PosixReplaceCheck.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "datafiles/posix/PosixFileCalls.h"
#include "datafiles/posix/PosixOutcome.h"
#include "system/posix/RetryInterrupted.h"
#include "system/posix/UniqueDescriptor.h"

namespace {

// Settles what stands in the way of replacing one name: the verdict goes out by reference, and an
// error is returned only when a check fails unexpectedly. CheckReplaceableAt reads the name's
// record and the directory's once, and the first obstacle ends the checks. IsMountPoint and
// FlagsOf count a query that fails as no obstacle.
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

PosixFileCalls& Calls() {
  return CurrentPosixFileCalls();
}

bool IsMountPoint(int dirFd, const std::string& name, const struct stat& file,
                  const struct stat& directory) {
  if (file.st_dev != directory.st_dev) return true;
  // A file bound onto another of the same file system has the same device: only the mount's
  // own attribute tells. A kernel without statx says nothing, and the rename will tell.
  struct statx extended {};
  if (RetryInterrupted([&] { return Calls().StatExtended(dirFd, name.c_str(), &extended); }) < 0) {
    return false;
  }
  // The mask tells whether the attribute is reported at all, so the bit counts only when both
  // fields have it.
  return (extended.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
         (extended.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

// The inode flags, or none where they cannot be read.
int FlagsOf(int dirFd, const std::string& name) {
  const int fd = RetryInterrupted([&] { return Calls().OpenForReading(dirFd, name.c_str()); });
  if (fd < 0) return 0;
  const UniqueDescriptor file(fd, CloseThroughCalls);
  int flags = 0;
  if (RetryInterrupted([&] { return Calls().GetFlags(fd, &flags); }) < 0) return 0;
  return flags;
}

}  // namespace

FileOutcome CheckReplaceableAt(int dirFd, const std::string& name, Replaceability& verdict) {
  verdict = Replaceability::kYes;
  struct stat file {};
  if (RetryInterrupted([&] { return Calls().StatName(dirFd, name.c_str(), &file); }) < 0) {
    // A missing name is no failure: there is nothing to replace, and the verdict stays kYes.
    return errno == ENOENT ? FileOutcome() : FileOutcome(ErrorOf(errno));
  }
  struct stat directory {};
  if (RetryInterrupted([&] { return Calls().StatDescriptor(dirFd, &directory); }) < 0) {
    return ErrorOf(errno);
  }
  const bool ordinary = S_ISREG(file.st_mode);
  if (IsMountPoint(dirFd, name, file, directory)) {
    verdict = Replaceability::kMountPoint;
    return {};
  }
  if (ordinary) {
    const int flags = FlagsOf(dirFd, name);
    if ((flags & FS_IMMUTABLE_FL) != 0) {
      verdict = Replaceability::kImmutable;
      return {};
    }
    if ((flags & FS_APPEND_FL) != 0) {
      verdict = Replaceability::kAppendOnly;
      return {};
    }
  }
  const uid_t user = ::geteuid();
  // In a directory of mode 1777 owned by root, user 1001 is stopped at a file of user 1000 but not
  // at their own.
  if ((directory.st_mode & S_ISVTX) != 0 && user != 0 && file.st_uid != user &&
      directory.st_uid != user) {
    verdict = Replaceability::kAnotherUsers;
    return {};
  }
  if (ordinary) {
    if (RetryInterrupted([&] { return Calls().CheckAccess(dirFd, name.c_str(), W_OK); }) < 0) {
      // These three are an answer about the file; another error is returned with the verdict still
      // kYes.
      if (errno != EACCES && errno != EPERM && errno != EROFS) return ErrorOf(errno);
      verdict = Replaceability::kReadOnly;
    } else if ((file.st_mode & kAnyWriteBit) == 0) {
      // Mode 0444 & 0222 is 0 and lands here though access was granted; 0464 leaves 0020 and stays
      // kYes.
      verdict = Replaceability::kReadOnly;
    }
  }
  return {};
}
