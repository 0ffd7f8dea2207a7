// The console's colour and bell: TextAttribute, the console's one-byte colour in the PC text
// palette (bits 0-3 foreground 0-15, bits 4-6 background 0-7, bit 7 blink); SetColours, the one
// way the program changes the console's colours, so that an out-of-range colour is caught in one
// place; and Beep, the way the program signals a refused answer instead of touching the
// console's bell directly.
#pragma once

#include <cstdint>

using TextAttribute = std::uint8_t;

constexpr TextAttribute kLightGreyOnBlack = 0x07;

constexpr int ForegroundOf(TextAttribute attribute) {
  return attribute & 0x0F;
}
constexpr int BackgroundOf(TextAttribute attribute) {
  return (attribute >> 4) & 0x07;
}
constexpr bool BlinkOf(TextAttribute attribute) {
  return (attribute & 0x80) != 0;
}

// The attribute SetColours would set, or nothing when an argument is out of range (background
// outside 0..7, foreground outside 0..31). A foreground of 16 or more sets the blink bit.
[[nodiscard]] bool ComposeAttribute(std::int16_t foreground, std::int16_t background,
                                    TextAttribute& attribute);
// Sets the console's current attribute; out-of-range arguments leave it as it is.
void SetColours(std::int16_t foreground, std::int16_t background);

// Writes the bell character (code 7) through the console's ordinary output, like any other text:
// the bell sounds and the cursor does not move.
void Beep();
