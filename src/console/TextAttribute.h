// TextAttribute: the console's one-byte colour in the PC text palette (bits 0-3 foreground 0-15,
// bits 4-6 background 0-7, bit 7 blink), and its composition from a foreground and a background.
// Plain data with no console behind it, so that the screen model, the renderers and the console
// procedures all stand on it; setting the bound console's colours is ColourAndBell's.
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
