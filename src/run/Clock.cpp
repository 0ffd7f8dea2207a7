// Reading the local time of day and turning it into a seed.
#include "run/Clock.h"

#include <ctime>

ClockReading ReadClock() noexcept {
  timespec now{};
  (void)::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  if (::localtime_r(&now.tv_sec, &local) == nullptr) return ClockReading{};
  return ClockReading{local.tm_hour, local.tm_min, local.tm_sec,
                      static_cast<int>(now.tv_nsec / 10'000'000)};
}

std::uint64_t ClockSeed(int hours, int minutes, int seconds, int hundredths) noexcept {
  const auto byte = [](int value) { return static_cast<std::uint64_t>(value) & 0xFF; };
  return byte(hours) << 24 | byte(minutes) << 16 | byte(seconds) << 8 | byte(hundredths);
}

std::uint64_t ClockSeed(const ClockReading& clock) noexcept {
  return ClockSeed(clock.hours, clock.minutes, clock.seconds, clock.hundredths);
}
