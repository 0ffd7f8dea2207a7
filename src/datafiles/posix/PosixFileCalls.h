// The system calls the POSIX file port makes, one call per port operation, behind an interface
// so that tests can put a wrapper in their place that records the calls or fails a chosen one.
// Each call mirrors one system call: it returns what the call returns (-1 with errno set on
// failure) and neither retries nor interprets anything; that is the port's job. Those that are
// Linux's own go through system/posix/LinuxCalls.h, which says what stands for them elsewhere.
#pragma once

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "system/posix/LinuxCalls.h"

class PosixFileCalls {
 public:
  PosixFileCalls() = default;
  PosixFileCalls(const PosixFileCalls&) = delete;
  PosixFileCalls& operator=(const PosixFileCalls&) = delete;
  virtual ~PosixFileCalls() = default;

  // open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC)
  virtual int OpenDirectory(const char* path) = 0;
  // open(path, O_PATH | O_DIRECTORY | O_CLOEXEC) (OpenSearchOnlyDirectory): a directory that may
  // be searched but not read, for the names in it alone.
  virtual int OpenDirectoryForNames(const char* path) = 0;
  // openat(dirFd, name, O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode):
  // a lock file made anew, never one that is there.
  virtual int CreateLockFile(int dirFd, const char* name, mode_t mode) = 0;
  // flock(fd, LOCK_EX), with LOCK_NB unless `wait`
  virtual int Lock(int fd, bool wait) = 0;
  // flock(fd, LOCK_SH), with LOCK_NB unless `wait`
  virtual int LockShared(int fd, bool wait) = 0;
  // fstatvfs(fd, out)
  virtual int StatFileSystem(int fd, struct statvfs* out) = 0;
  // fstat(fd, out)
  virtual int StatDescriptor(int fd, struct stat* out) = 0;
  // fstatat(dirFd, name, out, AT_SYMLINK_NOFOLLOW): a symbolic link is reported as itself.
  virtual int StatName(int dirFd, const char* name, struct stat* out) = 0;
  // statx(dirFd, name, AT_SYMLINK_NOFOLLOW, STATX_INO, ...) (StatNameAttributes), for the
  // attributes (a mount's root, immutable, append-only), which it reads without opening the file.
  virtual int StatAttributes(int dirFd, const char* name, NameAttributes* out) = 0;
  // faccessat(dirFd, name, mode, AT_EACCESS): by the effective user and group.
  virtual int CheckAccess(int dirFd, const char* name, int mode) = 0;
  // The names in the directory (without "." and ".."), appended to `names`.
  virtual int ReadDirectory(int dirFd, std::vector<std::string>& names) = 0;
  // openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC), and with
  // `keepAccessTime` without updating the file's access time where the system can (O_NOATIME)
  virtual int OpenForReading(int dirFd, const char* name, bool keepAccessTime) = 0;
  // openat(dirFd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC) (OpenPathOnly): a descriptor of what the
  // name holds that opens nothing (a pipe or a device is not opened by it), to be looked at before
  // it is read.
  virtual int OpenPath(int dirFd, const char* name) = 0;
  // open("/proc/self/fd/<pathFd>", O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC), O_NOATIME with
  // `keepAccessTime` (ReopenForReading): the very file `pathFd` holds, opened for reading whatever
  // its name holds now.
  virtual int Reopen(int pathFd, bool keepAccessTime) = 0;
  // readlinkat(dirFd, name, buffer, size)
  virtual ssize_t ReadLink(int dirFd, const char* name, char* buffer, std::size_t size) = 0;
  // read(fd, data, size)
  virtual ssize_t Read(int fd, void* data, std::size_t size) = 0;
  // openat(dirFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode)
  virtual int CreateFile(int dirFd, const char* name, mode_t mode) = 0;
  // fchown(fd, owner, group)
  virtual int ChangeOwner(int fd, uid_t owner, gid_t group) = 0;
  // fchmod(fd, mode)
  virtual int ChangeMode(int fd, mode_t mode) = 0;
  // write(fd, data, size): may write less than `size`.
  virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
  // fsync(fd)
  virtual int Sync(int fd) = 0;
  // syncfs(fd) (SyncFileSystemOf): everything on the file system `fd` is on, for a directory that
  // cannot be opened to be flushed itself.
  virtual int SyncFileSystem(int fd) = 0;
  // sync(): everything on every file system, where no descriptor on the one at hand is open.
  virtual void SyncEverything() = 0;
  // close(fd): the descriptor is gone afterwards whatever the result.
  virtual int Close(int fd) = 0;
  // linkat(dirFd, from, dirFd, to, 0): a symbolic link itself gets the hard link.
  virtual int Link(int dirFd, const char* from, const char* to) = 0;
  // renameat(dirFd, from, dirFd, to)
  virtual int Rename(int dirFd, const char* from, const char* to) = 0;
  // unlinkat(dirFd, name, 0)
  virtual int Remove(int dirFd, const char* name) = 0;
  // getrandom(data, size, GRND_NONBLOCK) (KernelRandomBytes): the kernel's random source.
  virtual ssize_t KernelRandom(void* data, std::size_t size) = 0;
  // open("/dev/urandom", O_RDONLY | O_CLOEXEC): the same source where there is no getrandom.
  virtual int OpenRandomDevice() = 0;
};

// The calls the port makes: the system's unless a test installed others.
PosixFileCalls& CurrentPosixFileCalls();
// Installs `calls` (nullptr puts the system's back) and returns the ones it replaces.
PosixFileCalls* SetPosixFileCalls(PosixFileCalls* calls);
// The plain system calls, for wrappers that pass calls on.
PosixFileCalls& SystemFileCalls();
