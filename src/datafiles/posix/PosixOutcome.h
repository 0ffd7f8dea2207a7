// A system call's result as the file port's outcome: errno and the system's words for it, and
// whether the name a creation or a link wanted was taken.
#pragma once

#include <cerrno>

#include "datafiles/FilePort.h"
#include "datafiles/posix/PosixFileCalls.h"
#include "system/posix/SystemMessage.h"

inline SystemError ErrorOf(int errnum) {
  return SystemError{errnum, SystemMessage(errnum), errnum == EEXIST};
}

// Done when `result` is not -1, else the errno it left.
inline FileResult OutcomeOf(int result) {
  if (result < 0) return ErrorOf(errno);
  return {};
}

// Closes a descriptor through the calls the port makes, so that tests see (and may fail) it.
inline int CloseThroughCalls(int fd) {
  return CurrentPosixFileCalls().Close(fd);
}
