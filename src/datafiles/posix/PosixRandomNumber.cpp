// The kernel's source (Linux's getrandom) never blocks once its pool is ready, which it is long
// before any user runs this program; it is asked never to wait all the same, so that a freshly
// booted machine does not hold the run up. Both sources are reached through PosixFileCalls, so
// that the tests can take either away.
#include "datafiles/posix/PosixRandomNumber.h"

#include <unistd.h>

#include <atomic>
#include <ctime>

#include "datafiles/posix/PosixFileCalls.h"
#include "system/posix/RetryInterrupted.h"

namespace {

// Decimal names up to 19 digits: the number is kept below 10^19.
constexpr std::uint64_t kLimit = 10'000'000'000'000'000'000ULL;

bool FromDevice(PosixFileCalls& calls, std::uint64_t& number) {
  const int fd = RetryInterrupted([&] { return calls.OpenRandomDevice(); });
  if (fd < 0) return false;
  const ssize_t got = RetryInterrupted([&] { return calls.Read(fd, &number, sizeof number); });
  (void)calls.Close(fd);
  return got == static_cast<ssize_t>(sizeof number);
}

}  // namespace

std::uint64_t PosixRandomNumber() noexcept {
  PosixFileCalls& calls = CurrentPosixFileCalls();
  std::uint64_t number = 0;
  if (RetryInterrupted([&] { return calls.KernelRandom(&number, sizeof number); }) ==
          static_cast<ssize_t>(sizeof number) ||
      FromDevice(calls, number)) {
    return number % kLimit;
  }
  // A further attempt is made because a name was taken: the count makes its number another even
  // where the clock has not moved on since the last.
  static std::atomic<std::uint64_t> draws{0};
  timespec now{};
  (void)::clock_gettime(CLOCK_REALTIME, &now);
  return (static_cast<std::uint64_t>(::getpid()) * 1'000'003ULL ^
          static_cast<std::uint64_t>(now.tv_nsec) ^ static_cast<std::uint64_t>(now.tv_sec) << 20 ^
          ++draws * 0x9e3779b97f4a7c15ULL) %
         kLimit;
}
