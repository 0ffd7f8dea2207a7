// The console's colour and bell as the program sets and rings them: SetColours, the one way the
// program changes the bound console's colours, so that an out-of-range colour is caught in one
// place; and Beep, the way the program signals a refused answer instead of touching the
// console's bell directly. Both act on the bound console (Console.h); the colour itself is
// TextAttribute.h's.
#pragma once

#include <cstdint>

// Sets the console's current attribute (ComposeAttribute's); out-of-range arguments leave it as
// it is.
void SetColours(std::int16_t foreground, std::int16_t background);

// Writes the bell character (code 7) through the console's ordinary output, like any other text:
// the bell sounds and the cursor does not move.
void Beep();
