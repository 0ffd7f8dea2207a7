// Start-up of the screen and the generator.
#include "run/PrepareScreen.h"

#include "console/Colours.h"
#include "console/Console.h"
#include "datafiles/RandomNumbers.h"

void PrepareScreen(const ClockReading& clock) {
  PrepareScreen(ClockSeed(clock));
}

void PrepareScreen(std::uint64_t seed) {
  SetColours(7, 0);
  ClearScreen();
  SeedRandom(seed);
}
