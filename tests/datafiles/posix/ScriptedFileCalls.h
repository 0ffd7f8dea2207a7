// The POSIX file port's system calls for tests: passes every call on to the real one, records it,
// and can fail the Nth call with a chosen errno, cut writes short, or run a hook before a call.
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
    std::string operation;  // "open-directory", "lock", "statvfs", "stat", "read-directory",
                            // "create", "chmod", "write", "fsync", "close", "close-directory",
                            // "rename", "remove", "fsync-directory"
    std::string name;       // the file it concerns, when there is one
  };

  ScriptedFileCalls();
  ~ScriptedFileCalls() override;

  std::vector<Call> calls;
  std::size_t failAt = 0;  // 1-based number of the call to fail; 0 fails none
  int failErrno = 0;
  std::size_t largestWrite = std::numeric_limits<std::size_t>::max();
  std::function<void(const Call&)> before;

  int OpenDirectory(const char* path) override;
  int Lock(int fd) override;
  int StatFileSystem(int fd, struct statvfs* out) override;
  int StatName(int dirFd, const char* name, struct stat* out) override;
  int ReadDirectory(int dirFd, std::vector<std::string>& names) override;
  int CreateFile(int dirFd, const char* name, mode_t mode) override;
  int ChangeMode(int fd, mode_t mode) override;
  ssize_t Write(int fd, const void* data, std::size_t size) override;
  int Sync(int fd) override;
  int Close(int fd) override;
  int Rename(int dirFd, const char* from, const char* to) override;
  int Remove(int dirFd, const char* name) override;

 private:
  // Records the call and tells whether it is the one to fail.
  bool Fails(const std::string& operation, const std::string& name);
  std::string NameOf(int fd) const;

  PosixFileCalls& real_;
  PosixFileCalls* previous_;
  std::map<int, std::string> names_;  // open descriptor -> file name ("." for a directory)
};

// True for the operations that only read or test.
bool IsReadingCall(const std::string& operation);
