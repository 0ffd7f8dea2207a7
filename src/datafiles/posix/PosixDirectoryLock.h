// The directory's lock on POSIX: flock() on the directory's own descriptor. Every user who may
// write the directory may open it for reading too, so every run waits for every other whoever
// runs it, nothing can be planted or left behind in its place (no file is made for it), and a run
// that ends however it ends lets it go with its descriptors. A run waiting for another says so
// after a second, and a termination signal ends the wait.
//
// Where the directory cannot be locked so (one the user may write and search but not read, which
// cannot be opened for reading; a file system that refuses flock on a directory, as NFS does), the
// lock is a file, ".lotto-setup-lock", made anew by the run that takes the lock (never opened
// when another user's: such a file is not this run's to trust, and refuses the lock as not
// permitted), flocked, and removed by the run that holds it before it lets it go. A file of this
// user's own under the name is one an earlier run left (one that was killed, or an earlier
// version's): it is taken over once its flock is free, by its identity, so that a run that
// removed it meanwhile is noticed. Runs that lock the directory and runs that need the file do not
// wait for each other; the manual page says so. Where the file system offers no flock at all
// (ENOLCK, EOPNOTSUPP, ENOSYS), the run goes on without a lock.
//
// A look that changes nothing (a check) shares the directory's flock (LOCK_SH): runs wait for it
// and it for them, looks do not wait for each other, and it never makes the lock file.
#pragma once

#include <sys/types.h>

#include "datafiles/FilePort.h"
#include "system/posix/UniqueDescriptor.h"

class PosixDirectoryLock {
 public:
  PosixDirectoryLock() = default;
  PosixDirectoryLock(const PosixDirectoryLock&) = delete;
  PosixDirectoryLock& operator=(const PosixDirectoryLock&) = delete;
  ~PosixDirectoryLock() { Release(); }

  // Takes the lock of the directory open as `dirFd` (which must stay open while it is held),
  // waiting for as long as another run holds it. `namesOnly`: the descriptor reaches the names
  // alone (O_PATH) and cannot itself be locked.
  FileResult Acquire(int dirFd, bool namesOnly);
  // Shares the directory's lock for a look that changes nothing, waiting while a run holds it;
  // it goes with the descriptor. Where the directory cannot be locked, `lock` says so: the lock
  // file is never made for a look.
  static FileResult AcquireShared(int dirFd, bool namesOnly, ReadingLock& lock);
  // Lets the lock go, removing the lock file where there is one. Safe to call when nothing is
  // held.
  void Release() noexcept;
  // An open descriptor on the directory's file system other than the directory's own (the lock
  // file's), or -1.
  [[nodiscard]] int FileDescriptor() const { return file_.Get(); }

 private:
  FileResult AcquireFile(int dirFd);

  int dirFd_ = -1;
  UniqueDescriptor file_;  // the lock file, where there is one
  dev_t device_ = 0;
  ino_t inode_ = 0;
};
