// The clock reading the run seeds its random numbers from, once at start-up (ReadClock, in
// RunPort.h, takes it). The reading is plain data so that tests give their own.
#pragma once

#include <cstdint>

struct ClockReading {
  int hours = 0;       // 0..23, local time
  int minutes = 0;     // 0..59
  int seconds = 0;     // 0..59
  int hundredths = 0;  // 0..99
};

// The generator's seed from a reading: the four fields packed a byte each, hours highest, as the
// PC clock reports them. Distinct readings give distinct seeds.
[[nodiscard]] std::uint64_t ClockSeed(int hours, int minutes, int seconds, int hundredths) noexcept;
[[nodiscard]] std::uint64_t ClockSeed(const ClockReading& clock) noexcept;
