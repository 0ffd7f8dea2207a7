// Start-up of the screen and the generator, and the closing clear of the screen.
#include "run/StartAndClose.h"

#include "console/ColourAndBell.h"
#include "console/Console.h"
#include "console/PortableConsole.h"
#include "datafiles/RandomNumbers.h"
#include "form/FormLayout.h"

// Packs a clock reading into a seed and brackets a terminal run with the same colours and clear.
// The colours are set before each clear because the clear takes them.
std::uint64_t ClockSeed(int hours, int minutes, int seconds, int hundredths) noexcept {
  const auto byte = [](int value) { return static_cast<std::uint64_t>(value) & 0xFF; };
  // The mask keeps each field in its own byte: 13:05:09.42 gives 0x0D05092A.
  return byte(hours) << 24 | byte(minutes) << 16 | byte(seconds) << 8 | byte(hundredths);
}

std::uint64_t ClockSeed(const ClockReading& clock) noexcept {
  return ClockSeed(clock.hours, clock.minutes, clock.seconds, clock.hundredths);
}

void PrepareScreen(const ClockReading& clock) {
  PrepareScreen(ClockSeed(clock));
}

void PrepareScreen(std::uint64_t seed) {
  SetColours(form::kLightGrey, form::kBlack);
  ClearScreen();
  // The start-up seeds the generator as well as preparing the screen, by design, as the PC
  // program's did: once, before the form, so that every ticket of the run comes from one
  // sequence, however long the form takes or how often it starts over. (The runs without the
  // form have no screen to prepare and seed it at their own start, RunWithoutForm.cpp.)
  SeedRandom(seed);
}

void RestoreScreen() {
  SetColours(form::kLightGrey, form::kBlack);
  ClearScreen();
  if (PortableConsole* console = BoundConsole()) console->FlushClosingClear();
}
