// Turning a clock reading into a seed.
#include "run/Clock.h"

std::uint64_t ClockSeed(int hours, int minutes, int seconds, int hundredths) noexcept {
  // The mask stops a field outside 0..255 from spilling into its neighbours; 13:45:30.07 packs to
  // 0x0D2D1E07.
  const auto byte = [](int value) { return static_cast<std::uint64_t>(value) & 0xFF; };
  return byte(hours) << 24 | byte(minutes) << 16 | byte(seconds) << 8 | byte(hundredths);
}

std::uint64_t ClockSeed(const ClockReading& clock) noexcept {
  return ClockSeed(clock.hours, clock.minutes, clock.seconds, clock.hundredths);
}
