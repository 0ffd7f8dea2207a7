// What stands for Linux's own calls on a POSIX system without them: POSIX's calls alone, and the
// few a system has or lacks (st_flags, O_SEARCH, real-time signals) looked for where they are
// used.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "system/posix/LinuxCalls.h"

namespace {

// Close-on-exec and non-blocking for `fd`.
bool MakeWakeEnd(int fd) noexcept {
  const int descriptorFlags = ::fcntl(fd, F_GETFD);
  const int statusFlags = ::fcntl(fd, F_GETFL);
  return descriptorFlags >= 0 && statusFlags >= 0 &&
         ::fcntl(fd, F_SETFD, descriptorFlags | FD_CLOEXEC) == 0 &&
         ::fcntl(fd, F_SETFL, statusFlags | O_NONBLOCK) == 0;
}

}  // namespace

int StatNameAttributes(int dirFd, const char* name, NameAttributes& out) noexcept {
  out = NameAttributes{};
  struct stat status {};
  if (::fstatat(dirFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return -1;
    // The flags chflags(1) sets, the user's and the system's, where struct stat has them.
#if defined(UF_IMMUTABLE) && defined(SF_IMMUTABLE)
  out.immutable = (status.st_flags & (UF_IMMUTABLE | SF_IMMUTABLE)) != 0;
#endif
#if defined(UF_APPEND) && defined(SF_APPEND)
  out.appendOnly = (status.st_flags & (UF_APPEND | SF_APPEND)) != 0;
#endif
  return 0;
}

int OpenSearchOnlyDirectory(const char* path) noexcept {
#ifdef O_SEARCH
  return ::open(path, O_SEARCH | O_DIRECTORY | O_CLOEXEC);
#else
  return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
}

int OpenPathOnly(int, const char*) noexcept {
  errno = EOPNOTSUPP;
  return -1;
}

int ReopenForReading(int, bool) noexcept {
  errno = EOPNOTSUPP;
  return -1;
}

int KeepAccessTimeFlag() noexcept {
  return 0;
}

int SyncFileSystemOf(int fd) noexcept {
  ::sync();
  return ::fsync(fd);
}

ssize_t KernelRandomBytes(void*, std::size_t) noexcept {
  errno = ENOSYS;
  return -1;
}

int MakeWakePipe(int ends[2]) noexcept {
  if (::pipe(ends) != 0) return -1;
  if (MakeWakeEnd(ends[0]) && MakeWakeEnd(ends[1])) return 0;
  const int error = errno;
  ::close(ends[0]);
  ::close(ends[1]);
  errno = error;
  return -1;
}

SignalRange RealTimeSignals() noexcept {
#ifdef SIGRTMIN
  return {SIGRTMIN, SIGRTMAX};
#else
  return {};
#endif
}

bool LinuxCallsInUse() noexcept {
  return false;
}
