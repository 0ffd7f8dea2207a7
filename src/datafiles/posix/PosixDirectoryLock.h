// The directory's lock on POSIX: flock() on a lock file, ".lotto-setup-lock", reached by its name
// so that a directory that may be written and searched but not read is locked as well, and
// removed by the run that holds it, so that nothing of it stays behind. It is the user's own or
// nobody's: a pipe, a device, a symbolic link or a file of another user under the name is refused
// (another user's run in a directory both may write is refused with it, rather than trusted), and
// a run waiting for another says so after a second.
//
// A run that finds the file opens it (or makes it) and waits for the flock. Once it has the lock
// it looks again: if the name is gone or names another file, the run that held the lock removed
// it on leaving, and the run starts over with the file now there. The run that holds the lock
// removes the name before it closes the file, so whoever waited on the old file finds it gone.
// The file is made readable to every user (0644 whatever the mask), since any user who may write
// the directory must be able to wait on it. Where the file system offers no flock (ENOLCK,
// EOPNOTSUPP, ENOSYS), the run goes on without a lock.
#pragma once

#include "datafiles/FilePort.h"
#include "system/posix/UniqueDescriptor.h"

class PosixDirectoryLock {
 public:
  PosixDirectoryLock() = default;
  PosixDirectoryLock(const PosixDirectoryLock&) = delete;
  PosixDirectoryLock& operator=(const PosixDirectoryLock&) = delete;
  ~PosixDirectoryLock() { Release(); }

  // Takes the lock of the directory open as `dirFd` (which must stay open while it is held),
  // waiting for as long as another run holds it.
  FileOutcome Acquire(int dirFd);
  // Removes the lock file and lets the lock go. Safe to call when nothing is held.
  void Release() noexcept;

 private:
  int dirFd_ = -1;
  UniqueDescriptor file_;
  bool held_ = false;
};
