// The number source of lotto-setup-traceable, linked in place of the system's random source
// (src/datafiles/posix/PosixRandomNumber.cpp, which the linker then never takes from the
// library): the names of old, from the process number, so that a trace test can name a run's
// temporaries and backups in strace's path filter before the run starts.
#include "support/posix/ProcessNumberNames.h"

#include <unistd.h>

#include "datafiles/posix/PosixRandomNumber.h"

std::uint64_t PosixRandomNumber() noexcept {
  // Each draw is a fresh attempt at a name.
  static std::uint64_t attempt = 0;
  return TraceableNumber(::getpid(), attempt++);
}
