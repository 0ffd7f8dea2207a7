// The kernel's source (Linux's getrandom) never blocks once its pool is ready, which it is long
// before any user runs this program; it is asked never to wait all the same, so that a freshly
// booted machine does not hold the run up.
#include "datafiles/posix/PosixRandomNumber.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "system/posix/LinuxCalls.h"
#include "system/posix/RetryInterrupted.h"

namespace {

// Decimal names up to 19 digits: the number is kept below 10^19.
constexpr std::uint64_t kLimit = 10'000'000'000'000'000'000ULL;

bool FromUrandom(std::uint64_t& number) {
  const int fd = RetryInterrupted([] { return ::open("/dev/urandom", O_RDONLY | O_CLOEXEC); });
  if (fd < 0) return false;
  const ssize_t got = RetryInterrupted([&] { return ::read(fd, &number, sizeof number); });
  ::close(fd);
  return got == static_cast<ssize_t>(sizeof number);
}

}  // namespace

std::uint64_t PosixRandomNumber() noexcept {
  std::uint64_t number = 0;
  if (RetryInterrupted([&] { return KernelRandomBytes(&number, sizeof number); }) ==
      static_cast<ssize_t>(sizeof number)) {
    return number % kLimit;
  }
  if (FromUrandom(number)) return number % kLimit;
  timespec now{};
  (void)::clock_gettime(CLOCK_REALTIME, &now);
  return (static_cast<std::uint64_t>(::getpid()) * 1'000'003ULL ^
          static_cast<std::uint64_t>(now.tv_nsec) ^ static_cast<std::uint64_t>(now.tv_sec) << 20) %
         kLimit;
}
