// tcgetpgrp answers ENOTTY for a terminal that is not the caller's controlling terminal.
#include "system/posix/TerminalOwner.h"

#include <unistd.h>

#include <cerrno>

bool OwnsTerminal(int fd) noexcept {
  const int savedErrno = errno;
  const pid_t foreground = ::tcgetpgrp(fd);
  const bool owns = foreground == ::getpgrp() || (foreground < 0 && errno == ENOTTY);
  errno = savedErrno;
  return owns;
}
