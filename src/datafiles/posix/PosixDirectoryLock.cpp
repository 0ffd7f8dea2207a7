// Taking, checking and giving up the lock file, and letting it go from a signal handler.
#include "datafiles/posix/PosixDirectoryLock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <string>

#include "datafiles/posix/PosixEndingDeferral.h"
#include "datafiles/posix/PosixFileCalls.h"
#include "datafiles/posix/PosixNotice.h"
#include "datafiles/posix/PosixOutcome.h"
#include "datafiles/posix/PosixOwnFile.h"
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

// Ten looks a tenth of a second apart before the notice.
constexpr int kQuietTries = 10;
constexpr long kQuietPause = 100'000'000;

// The ending signals deferred for as long as it lives, or until Allow.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() noexcept { DeferEndingSignals(); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
  ~EndingSignalsHeld() { Allow(); }
  void Allow() const noexcept {
    if (held_) {
      held_ = false;
      AllowEndingSignals();
    }
  }

 private:
  mutable bool held_ = true;
};

// Waits, interruptibly, until the run that holds `fd`'s lock lets it go.
FileOutcome WaitForHolder(int fd, bool& announced) {
  // A run that is just finishing is not worth a word; one that holds on is told about once.
  for (int tries = 0; !announced && tries < kQuietTries; ++tries) {
    const timespec pause{0, kQuietPause};
    (void)::nanosleep(&pause, nullptr);
    if (RetryInterrupted([&] { return Calls().Lock(fd, false); }) == 0) return {};
    if (errno != EWOULDBLOCK) return ErrorOf(errno);
  }
  if (!announced) {
    announced = true;
    PosixNotice("waiting for another run in " + PosixDirectoryPath() + " to finish (lock " +
                kLockName + ")");
  }
  // An ending signal ends the run here as anywhere outside a commit.
  if (RetryInterrupted([&] { return Calls().Lock(fd, true); }) < 0) return ErrorOf(errno);
  return {};
}

}  // namespace

FileOutcome PosixDirectoryLock::Acquire(int dirFd) {
  bool announced = false;
  for (;;) {
    // From the open to the registration no ending signal may come between: a lock file this run
    // holds is always one the handlers remove.
    const EndingSignalsHeld held;
    struct stat before {};
    if (RetryInterrupted([&] { return Calls().StatName(dirFd, kLockName, &before); }) == 0) {
      if (!IsOwnSingleFile(before)) return NotOwnFile();  // not even opened: a device may act
    } else if (errno != ENOENT) {
      return ErrorOf(errno);
    }
    // Whatever the user's mask, every user who may write the directory must be able to open the
    // file to wait on it. The open never waits, whatever is under the name.
    const mode_t mask = ::umask(0);
    const int fd =
        RetryInterrupted([&] { return Calls().OpenLockFile(dirFd, kLockName, kLockMode); });
    const int openErrno = errno;
    ::umask(mask);
    if (fd < 0) return ErrorOf(openErrno);
    UniqueDescriptor file(fd, CloseThroughCalls);

    struct stat locked {};
    if (RetryInterrupted([&] { return Calls().StatDescriptor(fd, &locked); }) < 0) {
      return ErrorOf(errno);
    }
    // A pipe, a device, a link's target or another user's file is nobody's lock: waiting on it
    // is waiting for whoever planted it.
    if (!IsOwnSingleFile(locked)) return NotOwnFile();

    if (RetryInterrupted([&] { return Calls().Lock(fd, false); }) < 0) {
      if (errno == EWOULDBLOCK) {
        held.Allow();
        if (FileOutcome waited = WaitForHolder(fd, announced); waited.Failed()) {
          return waited;
        }
        continue;  // taken again from the start, with the signals held
      }
      if (!OffersNoLocks(errno)) return ErrorOf(errno);
      // Nobody can lock here, so the file serves nobody.
      (void)RetryInterrupted([&] { return Calls().Remove(dirFd, kLockName); });
      return {};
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
