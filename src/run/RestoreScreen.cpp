// Closing clear of the screen.
#include "run/RestoreScreen.h"

#include "console/Colours.h"
#include "console/Console.h"
#include "console/PlatformConsole.h"

void RestoreScreen() {
  SetColours(7, 0);
  ClearScreen();
  // Comes last so that it shows the cleared screen; skipped when no console is bound.
  if (PlatformConsole* console = BoundConsole()) console->FlushClosingClear();
}
