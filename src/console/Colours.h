// SetColours: the one way the program changes the console's colours, so that an out-of-range
// colour is caught in one place.
#pragma once

#include <cstdint>

#include "console/TextAttribute.h"

// The attribute SetColours would set, or nothing when an argument is out of range (background
// outside 0..7, foreground outside 0..31). A foreground of 16 or more sets the blink bit.
[[nodiscard]] bool ComposeAttribute(std::int16_t foreground, std::int16_t background,
                                    TextAttribute& attribute);
// Sets the console's current attribute; out-of-range arguments leave it as it is.
void SetColours(std::int16_t foreground, std::int16_t background);
