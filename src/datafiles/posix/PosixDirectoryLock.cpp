// Taking the directory's lock (or, where it cannot be had, the lock file's), or sharing it for a
// look that changes nothing, waiting for it with a notice, giving it up, and letting the lock
// file go from a signal handler.
#include "datafiles/posix/PosixDirectoryLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <string>

#include "datafiles/posix/PosixFileCalls.h"
#include "datafiles/posix/PosixNotice.h"
#include "datafiles/posix/PosixOpenExact.h"
#include "datafiles/posix/PosixOutcome.h"
#include "datafiles/posix/PosixOwnFile.h"
#include "system/posix/RetryInterrupted.h"
#include "system/posix/TerminationDeferral.h"

namespace {

constexpr const char* kLockName = ".lotto-setup-lock";
// Nobody else opens the lock file: another user's run never opens one that is not its own.
constexpr mode_t kLockMode = 0600;

static_assert(std::atomic<int>::is_always_lock_free);
// The lock file's descriptor while this process holds it, for ReleaseLockForSignal. The directory
// is the working directory, so the name alone reaches the file.
std::atomic<int> gFileForSignal{-1};

PosixFileCalls& Calls() {
  return CurrentPosixFileCalls();
}

bool OffersNoLocks(int errnum) {
  return errnum == ENOLCK || errnum == EOPNOTSUPP || errnum == ENOSYS;
}

// What flock() on a directory's descriptor answers where that cannot be locked, but a file could
// be: a descriptor for its names alone (EBADF), a file system that locks files only (NFS emulates
// flock with byte-range locks, which a directory opened for reading cannot take), or none.
bool DirectoryRefusesLock(int errnum) {
  return errnum == EBADF || errnum == EINVAL || OffersNoLocks(errnum);
}

// Ten looks a tenth of a second apart before the notice.
constexpr int kQuietTries = 10;
constexpr long kQuietPause = 100'000'000;

// The termination signals deferred for as long as it lives, or until Allow.
class TerminationSignalsHeld {
 public:
  TerminationSignalsHeld() noexcept { DeferTerminationSignals(); }
  TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
  TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;
  ~TerminationSignalsHeld() { Allow(); }
  void Allow() const noexcept {
    if (held_) {
      held_ = false;
      AllowTerminationSignals();
    }
  }

 private:
  mutable bool held_ = true;
};

// flock() on `fd`, exclusive for a run, shared for a look that changes nothing.
int LockAs(int fd, bool shared, bool wait) {
  return RetryInterrupted(
      [&] { return shared ? Calls().LockShared(fd, wait) : Calls().Lock(fd, wait); });
}

// Waits, interruptibly, until the run that holds `fd`'s lock lets it go, then takes it.
FileResult WaitForHolder(int fd, bool shared = false) {
  // A run that is just finishing is not worth a word; one that holds on is told about once.
  for (int tries = 0; tries < kQuietTries; ++tries) {
    const timespec pause{0, kQuietPause};
    (void)::nanosleep(&pause, nullptr);
    if (LockAs(fd, shared, false) == 0) return {};
    if (errno != EWOULDBLOCK) return ErrorOf(errno);
  }
  PosixNotice("waiting for another run in " + PosixDirectoryPath() + " to finish");
  // A termination signal ends the run here as anywhere outside a commit.
  if (LockAs(fd, shared, true) < 0) return ErrorOf(errno);
  return {};
}

bool SameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace

FileResult PosixDirectoryLock::Acquire(int dirFd, bool namesOnly) {
  if (!namesOnly) {
    if (RetryInterrupted([&] { return Calls().Lock(dirFd, false); }) == 0) return {};
    if (errno == EWOULDBLOCK) return WaitForHolder(dirFd);
    if (!DirectoryRefusesLock(errno)) return ErrorOf(errno);
  }
  return AcquireFile(dirFd);
}

FileResult PosixDirectoryLock::AcquireShared(int dirFd, bool namesOnly, ReadingLock& lock) {
  lock = ReadingLock::kUnavailable;
  // Where runs need the lock file, a look would have to make one to keep them out: it makes
  // nothing, and says that it could not lock.
  if (namesOnly) return {};
  if (LockAs(dirFd, true, false) < 0) {
    if (errno != EWOULDBLOCK) return DirectoryRefusesLock(errno) ? FileResult{} : ErrorOf(errno);
    if (FileResult waited = WaitForHolder(dirFd, true); waited.Failed()) return waited;
  }
  lock = ReadingLock::kHeld;
  return {};
}

FileResult PosixDirectoryLock::AcquireFile(int dirFd) {
  for (;;) {
    // From the creation to the registration no termination signal may come between: a lock file
    // this run made is always one the handlers remove.
    const TerminationSignalsHeld held;
    bool made = true;
    UniqueDescriptor file;
    const int fd =
        RetryInterrupted([&] { return Calls().CreateLockFile(dirFd, kLockName, kLockMode); });
    if (fd < 0 && errno == EEXIST) {
      // Another run's, or one an earlier run left: never opened unless it is this user's own
      // ordinary file, and then only that very file.
      made = false;
      struct stat found {};
      if (RetryInterrupted([&] { return Calls().StatName(dirFd, kLockName, &found); }) < 0) {
        if (errno == ENOENT) continue;  // removed by the run that held it
        return ErrorOf(errno);
      }
      if (!IsOwnSingleFile(found)) return NotOwnFile();
      if (FileResult opened = OpenExactFile(dirFd, kLockName, found, false, file);
          opened.Failed()) {
        if (opened.Error().number == ENOENT || opened.Error().number == EPERM) continue;
        return opened;
      }
    } else if (fd >= 0) {
      file = UniqueDescriptor(fd, CloseThroughCalls);
    } else {
      return ErrorOf(errno);
    }
    struct stat locked {};
    if (RetryInterrupted([&] { return Calls().StatDescriptor(file.Get(), &locked); }) < 0) {
      return ErrorOf(errno);
    }
    if (!IsOwnSingleFile(locked)) return NotOwnFile();

    if (RetryInterrupted([&] { return Calls().Lock(file.Get(), false); }) < 0) {
      if (errno == EWOULDBLOCK) {
        held.Allow();
        if (FileResult waited = WaitForHolder(file.Get()); waited.Failed()) return waited;
        continue;  // taken again from the start, with the signals held
      }
      if (!OffersNoLocks(errno)) return ErrorOf(errno);
      // Nobody can lock here, so the file serves nobody.
      if (made) (void)RetryInterrupted([&] { return Calls().Remove(dirFd, kLockName); });
      return {};
    }
    // Still under the name: else the run that held it removed it on leaving, and the file now
    // there (or none) is the one to take.
    struct stat named {};
    if (RetryInterrupted([&] { return Calls().StatName(dirFd, kLockName, &named); }) < 0) {
      if (errno != ENOENT) return ErrorOf(errno);
      continue;
    }
    if (!SameFile(locked, named)) continue;

    dirFd_ = dirFd;
    device_ = locked.st_dev;
    inode_ = locked.st_ino;
    file_ = std::move(file);
    gFileForSignal.store(file_.Get());
    return {};
  }
}

void PosixDirectoryLock::Release() noexcept {
  // The directory's own lock goes with its descriptor, which the directory closes.
  if (file_.Get() < 0) return;
  gFileForSignal.store(-1);
  // Removed while still held, and only while the name is still this run's file: a run waiting on
  // it then finds the name gone.
  struct stat named {};
  if (RetryInterrupted([&] { return Calls().StatName(dirFd_, kLockName, &named); }) == 0 &&
      named.st_dev == device_ && named.st_ino == inode_) {
    (void)RetryInterrupted([&] { return Calls().Remove(dirFd_, kLockName); });
  }
  (void)file_.Close();
}

void ReleaseLockForSignal() noexcept {
  // The process ends right after, which lets the flock go. fstat, fstatat and unlink are
  // async-signal-safe.
  const int fd = gFileForSignal.exchange(-1);
  if (fd < 0) return;
  struct stat held {};
  struct stat named {};
  if (::fstat(fd, &held) == 0 && ::fstatat(AT_FDCWD, kLockName, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      SameFile(held, named)) {
    (void)::unlink(kLockName);
  }
}
