// Linux's own calls (statx, O_PATH, /proc/self/fd, syncfs, getrandom, pipe2), one each.
#include "system/posix/LinuxCalls.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>

int StatNameAttributes(int dirFd, const char* name, NameAttributes& out) noexcept {
  out = NameAttributes{};
  struct statx extended {};
  // The attributes come back whatever the mask asks for, so only the inode number is requested.
  if (::statx(dirFd, name, AT_SYMLINK_NOFOLLOW, STATX_INO, &extended) != 0) return -1;
  // Set only where the file system says it knows the attribute.
  const auto has = [&](std::uint64_t attribute) {
    return (extended.stx_attributes_mask & attribute) != 0 &&
           (extended.stx_attributes & attribute) != 0;
  };
  out.mountRoot = has(STATX_ATTR_MOUNT_ROOT);
  out.immutable = has(STATX_ATTR_IMMUTABLE);
  out.appendOnly = has(STATX_ATTR_APPEND);
  return 0;
}

int OpenSearchOnlyDirectory(const char* path) noexcept {
  return ::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

int OpenPathOnly(int dirFd, const char* name) noexcept {
  // With O_PATH, O_NOFOLLOW does not refuse a symbolic link: the descriptor is then the link's
  // own.
  return ::openat(dirFd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
}

int ReopenForReading(int pathFd, bool keepAccessTime) noexcept {
  char path[32];
  // The longest text fits: 14 characters of path, at most 11 of a signed int and the closing zero
  // make 26.
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", pathFd);
  // O_NOFOLLOW must stay out: the path's last part is itself a link, and following it reaches the
  // held file.
  return ::open(path, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC |
                          (keepAccessTime ? KeepAccessTimeFlag() : 0));
}

int KeepAccessTimeFlag() noexcept {
  return O_NOATIME;
}

int SyncFileSystemOf(int fd) noexcept {
  return ::syncfs(fd);
}

ssize_t KernelRandomBytes(void* data, std::size_t size) noexcept {
  // Until the kernel's source is seeded this fails with EAGAIN.
  return ::getrandom(data, size, GRND_NONBLOCK);
}

int MakeWakePipe(int ends[2]) noexcept {
  // Both flags are set as the pipe is made, so no fork and exec on another thread can inherit an
  // end in between.
  return ::pipe2(ends, O_CLOEXEC | O_NONBLOCK);
}

SignalRange RealTimeSignals() noexcept {
  return {SIGRTMIN, SIGRTMAX};
}

bool LinuxCallsInUse() noexcept {
  return true;
}
