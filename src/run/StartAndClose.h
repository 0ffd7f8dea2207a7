// The run's start-up and closing on the bound console. PrepareScreen sets light grey on black,
// clears the screen and (the start-up does both, by design) seeds the random generator once, from
// the clock or from the seed given on the command line; the console's own settings (break
// checking off among them) are made by the console port when it opens. RestoreScreen clears the
// screen in light grey on black with the cursor at the top left and shows it, so that restoring
// the console leaves exactly that.
#pragma once

#include <cstdint>

// The clock reading the run seeds its random numbers from, once at start-up (ReadClock, in
// RunPort.h, takes it). The reading is plain data so that tests give their own.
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

// Seeds from `clock`.
void PrepareScreen(const ClockReading& clock);
// Seeds with `seed`.
void PrepareScreen(std::uint64_t seed);

// On the window the clear is in the console's own default colours: light grey on black was the
// PC console's own, and a terminal's own may be black on white.
void RestoreScreen();
