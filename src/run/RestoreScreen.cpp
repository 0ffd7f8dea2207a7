// Closing clear of the screen.
#include "run/RestoreScreen.h"

#include "console/Colours.h"
#include "console/Console.h"

void RestoreScreen() {
  SetColours(7, 0);
  ClearScreen();
  if (ConsoleBackend* console = BoundConsole()) console->FlushClosingClear();
}
