// The plain system calls, one per operation, so that a tracer sees (and can fail) exactly the
// operations a run makes.
#include "datafiles/posix/PosixFileCalls.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Hands each operation straight to the kernel or to a LinuxCalls.h helper, keeping no state, so a
// single instance serves every caller. Only ReadDirectory does more, looping over the entries and
// guarding errno across its own clean-up. The functions after the class choose between this
// instance and an installed replacement, which may itself pass calls on to this one.
class SystemCalls final : public PosixFileCalls {
 public:
  int OpenDirectory(const char* path) override {
    return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  int OpenDirectoryForNames(const char* path) override { return OpenSearchOnlyDirectory(path); }
  int CreateLockFile(int dirFd, const char* name, mode_t mode) override {
    // O_EXCL fails with EEXIST on a name already there, even a dangling symbolic link. Read access
    // is enough, since flock() needs no write access.
    return ::openat(dirFd, name, O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                    mode);
  }
  // Without `wait`, a lock held elsewhere gives -1 with EWOULDBLOCK at once.
  int Lock(int fd, bool wait) override { return ::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB); }
  int LockShared(int fd, bool wait) override {
    return ::flock(fd, wait ? LOCK_SH : LOCK_SH | LOCK_NB);
  }
  int StatFileSystem(int fd, struct statvfs* out) override { return ::fstatvfs(fd, out); }
  int StatDescriptor(int fd, struct stat* out) override { return ::fstat(fd, out); }
  int StatName(int dirFd, const char* name, struct stat* out) override {
    return ::fstatat(dirFd, name, out, AT_SYMLINK_NOFOLLOW);
  }
  int StatAttributes(int dirFd, const char* name, NameAttributes* out) override {
    return StatNameAttributes(dirFd, name, *out);
  }
  int CheckAccess(int dirFd, const char* name, int mode) override {
    // Without AT_EACCESS the real ids would be checked, which differ from the effective ones in a
    // set-user-ID run.
    return ::faccessat(dirFd, name, mode, AT_EACCESS);
  }
  // Opening "." rather than duplicating `dirFd` gives a read position of its own, so each listing
  // starts at the first entry. After -1, `names` may hold part of the list.
  int ReadDirectory(int dirFd, std::vector<std::string>& names) override {
    // A descriptor of its own, because closedir() closes the one fdopendir() was given.
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    DIR* directory = ::fdopendir(fd);
    if (directory == nullptr) {
      // close() may overwrite errno, and the caller needs the reason fdopendir() failed.
      const int saved = errno;
      ::close(fd);
      errno = saved;
      return -1;
    }
    int result = 0;
    for (;;) {
      // readdir() returns null both at the end and on an error, and only errno tells them apart.
      // It is cleared each round because adding a name may have changed it.
      errno = 0;
      const dirent* entry = ::readdir(directory);
      if (entry == nullptr) {
        if (errno != 0) result = -1;
        break;
      }
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
        names.emplace_back(entry->d_name);
      }
    }
    const int saved = errno;
    ::closedir(directory);
    errno = saved;
    return result;
  }
  int OpenForReading(int dirFd, const char* name, bool keepAccessTime) override {
    return ::openat(dirFd, name,
                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                        (keepAccessTime ? KeepAccessTimeFlag() : 0));
  }
  int OpenPath(int dirFd, const char* name) override { return OpenPathOnly(dirFd, name); }
  int Reopen(int pathFd, bool keepAccessTime) override {
    return ReopenForReading(pathFd, keepAccessTime);
  }
  ssize_t ReadLink(int dirFd, const char* name, char* buffer, std::size_t size) override {
    return ::readlinkat(dirFd, name, buffer, size);
  }
  ssize_t Read(int fd, void* data, std::size_t size) override { return ::read(fd, data, size); }
  int CreateFile(int dirFd, const char* name, mode_t mode) override {
    return ::openat(dirFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  }
  int ChangeOwner(int fd, uid_t owner, gid_t group) override { return ::fchown(fd, owner, group); }
  int ChangeMode(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    return ::write(fd, data, size);
  }
  int Sync(int fd) override { return ::fsync(fd); }
  int SyncFileSystem(int fd) override { return SyncFileSystemOf(fd); }
  void SyncEverything() override { ::sync(); }
  int Close(int fd) override { return ::close(fd); }
  int Link(int dirFd, const char* from, const char* to) override {
    // An existing `to` fails with EEXIST, whereas Rename replaces it.
    return ::linkat(dirFd, from, dirFd, to, 0);
  }
  int Rename(int dirFd, const char* from, const char* to) override {
    return ::renameat(dirFd, from, dirFd, to);
  }
  // Without AT_REMOVEDIR a directory is refused.
  int Remove(int dirFd, const char* name) override { return ::unlinkat(dirFd, name, 0); }
  ssize_t KernelRandom(void* data, std::size_t size) override {
    return KernelRandomBytes(data, size);
  }
  int OpenRandomDevice() override { return ::open("/dev/urandom", O_RDONLY | O_CLOEXEC); }
};

// Null stands for the system's calls. The pointer is neither owned nor synchronised, so the
// installed object must outlive its use.
PosixFileCalls* gInstalled = nullptr;

}  // namespace

PosixFileCalls& SystemFileCalls() {
  static SystemCalls calls;
  return calls;
}

PosixFileCalls& CurrentPosixFileCalls() {
  return gInstalled != nullptr ? *gInstalled : SystemFileCalls();
}

// Passing the result back restores the earlier state: with A installed, setting B returns A, and
// setting A again undoes it.
PosixFileCalls* SetPosixFileCalls(PosixFileCalls* calls) {
  PosixFileCalls* previous = gInstalled;
  gInstalled = calls;
  return previous;
}
