// The write-all loop over write().
#include "console/TerminalOutput.h"

#include <unistd.h>

#include <cerrno>

#include "text/RetryInterrupted.h"

int WriteAll(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t written =
        RetryInterrupted([&] { return ::write(fd, bytes.data(), bytes.size()); });
    if (written < 0) return errno;
    // A terminal that takes nothing at all is gone; without this the loop would spin.
    if (written == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}
