// The run's start-up on the bound console: light grey on black, a clear screen and the random
// generator seeded once from the clock. It does less than its name says: the console's own
// settings (break checking off among them) are made by the console port when it opens.
#pragma once

#include "run/Clock.h"

// Seeds from the clock as it reads now.
void PrepareScreen();
// Seeds from `clock`.
void PrepareScreen(const ClockReading& clock);
