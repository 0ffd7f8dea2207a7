// TextAttribute: the console's one-byte colour in the PC text palette.
// Bits 0-3 foreground 0-15, bits 4-6 background 0-7, bit 7 blink.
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
