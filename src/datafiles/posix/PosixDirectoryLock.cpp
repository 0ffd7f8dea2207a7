// Taking, checking and giving up the lock file, and letting it go from a signal handler.
#include "datafiles/posix/PosixDirectoryLock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "datafiles/posix/PosixFileCalls.h"
#include "datafiles/posix/PosixOutcome.h"
#include "system/posix/RetryInterrupted.h"

namespace {

constexpr const char* kLockName = ".lotto-setup-lock";
constexpr mode_t kLockMode = 0644;

static_assert(std::atomic<bool>::is_always_lock_free);
// Raised while this process holds the lock, for ReleaseLockForSignal. The directory is the
// working directory, so the name alone reaches the file.
std::atomic<bool> gHeldForSignal{false};

PosixFileCalls& Calls() {
  return CurrentPosixFileCalls();
}

bool OffersNoLocks(int errnum) {
  return errnum == ENOLCK || errnum == EOPNOTSUPP || errnum == ENOSYS;
}

}  // namespace

FileOutcome PosixDirectoryLock::Acquire(int dirFd) {
  for (;;) {
    // Whatever the user's mask, every user who may write the directory must be able to open the
    // file to wait on it.
    const mode_t mask = ::umask(0);
    const int fd =
        RetryInterrupted([&] { return Calls().OpenLockFile(dirFd, kLockName, kLockMode); });
    const int openErrno = errno;
    ::umask(mask);
    if (fd < 0) return ErrorOf(openErrno);
    UniqueDescriptor file(fd, CloseThroughCalls);

    if (RetryInterrupted([&] { return Calls().Lock(fd); }) < 0) {
      if (!OffersNoLocks(errno)) return ErrorOf(errno);
      // Nobody can lock here, so the file serves nobody.
      (void)RetryInterrupted([&] { return Calls().Remove(dirFd, kLockName); });
      return {};
    }
    struct stat locked {};
    if (RetryInterrupted([&] { return Calls().StatDescriptor(fd, &locked); }) < 0) {
      return ErrorOf(errno);
    }
    struct stat named {};
    if (RetryInterrupted([&] { return Calls().StatName(dirFd, kLockName, &named); }) < 0) {
      if (errno != ENOENT) return ErrorOf(errno);
      continue;  // removed by the run that held it
    }
    if (locked.st_dev != named.st_dev || locked.st_ino != named.st_ino) continue;

    dirFd_ = dirFd;
    file_ = std::move(file);
    held_ = true;
    gHeldForSignal.store(true);
    return {};
  }
}

void PosixDirectoryLock::Release() noexcept {
  if (!held_) return;
  held_ = false;
  gHeldForSignal.store(false);
  // Removed while still held: a run waiting on this file then finds the name gone.
  (void)RetryInterrupted([&] { return Calls().Remove(dirFd_, kLockName); });
  (void)file_.Close();
}

void ReleaseLockForSignal() noexcept {
  // The process ends right after, which lets the flock go.
  if (gHeldForSignal.exchange(false)) (void)::unlink(kLockName);
}
