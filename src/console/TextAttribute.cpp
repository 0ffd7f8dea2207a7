// Composing a PC text attribute.
#include "console/TextAttribute.h"

// The range check comes before the only write, so on false the caller's attribute keeps its old
// value.
bool ComposeAttribute(std::int16_t foreground, std::int16_t background, TextAttribute& attribute) {
  if (background < 0 || background > 7 || foreground < 0 || foreground > 31) return false;
  const bool blink = foreground >= 16;
  const int colour = blink ? foreground - 16 : foreground;
  // Foreground 20 on background 1 blinks with colour 4: 0x80 | 0x10 | 0x04 = 0x94.
  attribute = static_cast<TextAttribute>((blink ? 0x80 : 0) | (background << 4) | colour);
  return true;
}
