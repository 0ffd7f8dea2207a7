// The look at the descriptor, the reopen, and the comparison of what was opened.
#include "datafiles/posix/PosixOpenExact.h"

#include <cerrno>

#include "datafiles/posix/PosixFileCalls.h"
#include "datafiles/posix/PosixOutcome.h"
#include "datafiles/posix/PosixOwnFile.h"
#include "system/posix/RetryInterrupted.h"

namespace {

PosixFileCalls& Calls() {
  return CurrentPosixFileCalls();
}

// Inode numbers repeat across file systems, so the device must match too. A pipe or device fails
// the type test even where `expected` describes that same one.
bool IsExpected(const struct stat& found, const struct stat& expected) {
  return S_ISREG(found.st_mode) && found.st_dev == expected.st_dev &&
         found.st_ino == expected.st_ino;
}

}  // namespace

FileResult OpenExactFile(int dirFd, const char* name, const struct stat& expected,
                         bool keepAccessTime, UniqueDescriptor& file) {
  // ENOENT here means the name is gone and ends the call; another failure, such as a system
  // without O_PATH, falls through to opening by name.
  const int pathFd = RetryInterrupted([&] { return Calls().OpenPath(dirFd, name); });
  int fd = -1;
  if (pathFd >= 0) {
    const UniqueDescriptor path(pathFd, CloseThroughCalls);
    struct stat status {};
    if (RetryInterrupted([&] { return Calls().StatDescriptor(pathFd, &status); }) < 0) {
      return ErrorOf(errno);
    }
    if (!IsExpected(status, expected)) return NotOwnFile();
    fd = RetryInterrupted([&] { return Calls().Reopen(pathFd, keepAccessTime); });
    // The path descriptor already holds the file, so ENOENT here speaks of the /proc entry, and
    // the open by name below is tried instead.
    if (fd < 0 && errno != ENOENT) return ErrorOf(errno);
  } else if (errno == ENOENT) {
    return ErrorOf(errno);
  }
  if (fd < 0) {
    fd = RetryInterrupted([&] { return Calls().OpenForReading(dirFd, name, keepAccessTime); });
    if (fd < 0) return ErrorOf(errno);
  }
  // `file` owns the descriptor before the checks, so no later return can leak it.
  file = UniqueDescriptor(fd, CloseThroughCalls);
  // Checked on what was opened, so that nothing put under the name after a look counts.
  struct stat status {};
  if (RetryInterrupted([&] { return Calls().StatDescriptor(fd, &status); }) < 0) {
    return ErrorOf(errno);
  }
  if (!IsExpected(status, expected)) {
    (void)file.Close();
    return NotOwnFile();
  }
  return {};
}
