// The bell as console text.
#include "console/Beep.h"

#include "console/Console.h"

void Beep() {
  WriteText(ShortText("\a"));
}
