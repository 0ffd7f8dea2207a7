// The POSIX file port's system calls for tests: passes every call on to the real one, records it,
// and can fail the Nth call (or every call of one kind) with a chosen errno, cut writes short, or
// run a hook before a call.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "datafiles/posix/PosixFileCalls.h"

class ScriptedFileCalls : public PosixFileCalls {
 public:
  struct Call {
    // "open-directory", "open-directory-for-names", "create-lock", "lock", "lock-shared",
    // "statvfs", "fstat", "stat", "attributes", "access", "read-directory", "open-read",
    // "open-path", "reopen", "read-link", "read", "create", "chown", "chmod", "write", "fsync",
    // "syncfs", "sync", "close", "close-directory", "link", "rename", "remove", "fsync-directory",
    // "getrandom", "open-random" (/dev/urandom)
    std::string operation;
    std::string name;  // the file it concerns, when there is one ("." for the directory)
  };

  ScriptedFileCalls();
  ~ScriptedFileCalls() override;

  std::vector<Call> calls;
  std::size_t failAt = 0;  // 1-based number of the call to fail; 0 fails none
  int failErrno = 0;
  std::string failEvery;  // an operation every call of which fails with failErrno
  std::size_t largestWrite = std::numeric_limits<std::size_t>::max();
  std::function<void(const Call&)> before;

  int OpenDirectory(const char* path) override;
  int OpenDirectoryForNames(const char* path) override;
  int CreateLockFile(int dirFd, const char* name, mode_t mode) override;
  int Lock(int fd, bool wait) override;
  int LockShared(int fd, bool wait) override;
  int StatFileSystem(int fd, struct statvfs* out) override;
  int StatDescriptor(int fd, struct stat* out) override;
  int StatName(int dirFd, const char* name, struct stat* out) override;
  int StatAttributes(int dirFd, const char* name, NameAttributes* out) override;
  int CheckAccess(int dirFd, const char* name, int mode) override;
  int ReadDirectory(int dirFd, std::vector<std::string>& names) override;
  int OpenForReading(int dirFd, const char* name, bool keepAccessTime) override;
  int OpenPath(int dirFd, const char* name) override;
  int Reopen(int pathFd, bool keepAccessTime) override;
  ssize_t ReadLink(int dirFd, const char* name, char* buffer, std::size_t size) override;
  ssize_t Read(int fd, void* data, std::size_t size) override;
  int CreateFile(int dirFd, const char* name, mode_t mode) override;
  int ChangeOwner(int fd, uid_t owner, gid_t group) override;
  int ChangeMode(int fd, mode_t mode) override;
  ssize_t Write(int fd, const void* data, std::size_t size) override;
  int Sync(int fd) override;
  int SyncFileSystem(int fd) override;
  void SyncEverything() override;
  int Close(int fd) override;
  int Link(int dirFd, const char* from, const char* to) override;
  int Rename(int dirFd, const char* from, const char* to) override;
  int Remove(int dirFd, const char* name) override;
  ssize_t KernelRandom(void* data, std::size_t size) override;
  int OpenRandomDevice() override;

 private:
  // Records the call and tells whether it is the one to fail.
  bool Fails(const std::string& operation, const std::string& name);
  std::string NameOf(int fd) const;
  // Remembers what `fd` (when it is one) was opened on.
  int Opened(int fd, const std::string& name);

  PosixFileCalls& real_;
  PosixFileCalls* previous_;
  std::map<int, std::string> names_;  // open descriptor -> file name ("." for a directory)
};

// True for the operations that only read or test.
bool IsReadingCall(const std::string& operation);
