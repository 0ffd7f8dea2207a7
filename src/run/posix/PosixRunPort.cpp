// The run port on POSIX: the real-time clock in local time, descriptors 1 and 2, and _exit.
#include <unistd.h>

#include <ctime>

#include "run/RunPort.h"
#include "text/posix/WriteFully.h"

ClockReading ReadClock() noexcept {
  timespec now{};
  (void)::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  if (::localtime_r(&now.tv_sec, &local) == nullptr) return ClockReading{};
  return ClockReading{local.tm_hour, local.tm_min, local.tm_sec,
                      static_cast<int>(now.tv_nsec / 10'000'000)};
}

bool WriteStandardOutput(std::string_view text) noexcept {
  return WriteFully(STDOUT_FILENO, text) == 0;
}

bool WriteStandardError(std::string_view text) noexcept {
  return WriteFully(STDERR_FILENO, text) == 0;
}

void EndProcess(int status) noexcept {
  ::_exit(status);
}
