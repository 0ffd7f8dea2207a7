// Closing a file-layer descriptor once and only once.
#include "datafiles/FileDescriptor.h"

#include <cerrno>

int FileDescriptor::Close() noexcept {
  if (fd_ < 0) return 0;
  const int fd = fd_;
  fd_ = -1;
  if (fileSystem_->Close(fd) == 0 || errno == EINTR) return 0;
  return -1;
}
