// Handing a descriptor on and closing it once.
#include "system/posix/UniqueDescriptor.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

UniqueDescriptor::UniqueDescriptor(UniqueDescriptor&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), close_(other.close_) {}

UniqueDescriptor& UniqueDescriptor::operator=(UniqueDescriptor&& other) noexcept {
  // Without this test a self-move would close the descriptor and leave the owner empty.
  if (this != &other) {
    (void)Close();
    fd_ = std::exchange(other.fd_, -1);
    // The closing function travels with its descriptor, so each is closed by the call it was
    // handed over with.
    close_ = other.close_;
  }
  return *this;
}

int UniqueDescriptor::Close() noexcept {
  if (fd_ < 0) return 0;
  const int fd = std::exchange(fd_, -1);
  return close_(fd) == 0 ? 0 : errno;
}

int UniqueDescriptor::CloseDescriptor(int fd) {
  return ::close(fd);
}
