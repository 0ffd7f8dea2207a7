// The run's start-up on the bound console: light grey on black, a clear screen and the random
// generator seeded once, from the clock or from the seed given on the command line. It does less
// than its name says: the console's own settings (break checking off among them) are made by the
// console port when it opens.
#pragma once

#include <cstdint>

#include "run/Clock.h"

// Seeds from `clock`.
void PrepareScreen(const ClockReading& clock);
// Seeds with `seed`.
void PrepareScreen(std::uint64_t seed);
