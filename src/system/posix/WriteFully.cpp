// The write-all loop over write(2) on a descriptor.
#include "system/posix/WriteFully.h"

#include <unistd.h>

int WriteFully(int fd, std::string_view bytes) noexcept {
  return WriteFullyWith(
      [fd](const char* data, std::size_t size) { return ::write(fd, data, size); }, bytes, EIO);
}
