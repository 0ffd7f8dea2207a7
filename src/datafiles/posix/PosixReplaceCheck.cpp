// The checks behind the verdict, each one system call through PosixFileCalls.
#include "datafiles/posix/PosixReplaceCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "datafiles/posix/PosixFileCalls.h"
#include "datafiles/posix/PosixOutcome.h"
#include "system/posix/RetryInterrupted.h"

namespace {

// Settles what stands in the way of replacing one name: the verdict goes out by reference, and an
// error is returned only when a check fails unexpectedly. CheckReplaceableAt reads the name's
// record and the directory's once, and the first obstacle ends the checks. IsMountPoint and
// FlagsOf count a query that fails as no obstacle.
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

PosixFileCalls& Calls() {
  return CurrentPosixFileCalls();
}

// The attributes the kernel keeps of the name's file (without opening it), each one set only
// where the file system says it knows it. A kernel that cannot tell says nothing, and the rename
// will tell.
NameAttributes AttributesOf(int dirFd, const std::string& name) {
  NameAttributes attributes;
  const int looked =
      RetryInterrupted([&] { return Calls().StatAttributes(dirFd, name.c_str(), &attributes); });
  return looked < 0 ? NameAttributes{} : attributes;
}

}  // namespace

FileResult CheckReplaceableAt(int dirFd, const std::string& name, Replaceability& verdict) {
  verdict = Replaceability::kYes;
  struct stat file {};
  if (RetryInterrupted([&] { return Calls().StatName(dirFd, name.c_str(), &file); }) < 0) {
    return errno == ENOENT ? FileResult() : FileResult(ErrorOf(errno));
  }
  struct stat directory {};
  if (RetryInterrupted([&] { return Calls().StatDescriptor(dirFd, &directory); }) < 0) {
    return ErrorOf(errno);
  }
  const bool ordinary = S_ISREG(file.st_mode);
  const NameAttributes attributes = AttributesOf(dirFd, name);
  // A file bound onto another of the same file system has the same device: only the mount's
  // own attribute tells.
  if (file.st_dev != directory.st_dev || attributes.mountRoot) {
    verdict = Replaceability::kMountPoint;
    return {};
  }
  if (attributes.immutable) {
    verdict = Replaceability::kImmutable;
    return {};
  }
  if (attributes.appendOnly) {
    verdict = Replaceability::kAppendOnly;
    return {};
  }
  const uid_t user = ::geteuid();
  if ((directory.st_mode & S_ISVTX) != 0 && user != 0 && file.st_uid != user &&
      directory.st_uid != user) {
    verdict = Replaceability::kAnotherUsers;
    return {};
  }
  if (ordinary) {
    if (RetryInterrupted([&] { return Calls().CheckAccess(dirFd, name.c_str(), W_OK); }) < 0) {
      if (errno != EACCES && errno != EPERM && errno != EROFS) return ErrorOf(errno);
      verdict = Replaceability::kReadOnly;
    } else if ((file.st_mode & kAnyWriteBit) == 0) {
      verdict = Replaceability::kReadOnly;
    }
  }
  return {};
}
