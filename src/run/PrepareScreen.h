// The run's start-up on the bound console: light grey on black, a clear screen and the random
// generator seeded once, from the clock or from the seed given on the command line. Break
// checking is already off: the terminal console runs in raw mode, where no key raises a signal.
#pragma once

#include <cstdint>

#include "run/Clock.h"

// Seeds from `clock`.
void PrepareScreen(const ClockReading& clock);
// Seeds with `seed`.
void PrepareScreen(std::uint64_t seed);
