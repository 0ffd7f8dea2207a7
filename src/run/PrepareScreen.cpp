// Start-up of the screen and the generator.
#include "run/PrepareScreen.h"

#include "console/Colours.h"
#include "console/Console.h"
#include "datafiles/RandomNumbers.h"
#include "run/RunPort.h"

void PrepareScreen() {
  PrepareScreen(ReadClock());
}

void PrepareScreen(const ClockReading& clock) {
  SetColours(7, 0);
  ClearScreen();
  SeedRandom(ClockSeed(clock.hours, clock.minutes, clock.seconds, clock.hundredths));
}
