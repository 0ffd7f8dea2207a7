// FileDescriptor: an open descriptor of the file layer that is closed when it goes out of scope.
// The destructor ignores a failed close (it cannot report and must not throw); code that must
// know whether the close worked, as for a written data file, calls Close() itself.
#pragma once

#include "datafiles/FileSystem.h"

class FileDescriptor {
 public:
  FileDescriptor(FileSystem& fileSystem, int fd) : fileSystem_(&fileSystem), fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { (void)Close(); }

  [[nodiscard]] int Get() const { return fd_; }

  // Closes now: 0, or -1 with errno set. An interrupted close counts as done, because the
  // descriptor is released all the same and everything was flushed before.
  int Close() noexcept;

 private:
  FileSystem* fileSystem_;
  int fd_;
};
