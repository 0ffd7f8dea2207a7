// Composing a PC text attribute and setting it, and the bell as console text.
#include "console/ColourAndBell.h"

#include <string_view>

#include "console/Console.h"
#include "console/ScreenModel.h"
#include "text/ShortText.h"

bool ComposeAttribute(std::int16_t foreground, std::int16_t background, TextAttribute& attribute) {
  // Refusing before the assignment leaves the caller's attribute untouched, and these limits keep
  // the parts from overlapping.
  if (background < 0 || background > 7 || foreground < 0 || foreground > 31) return false;
  const bool blink = foreground >= 16;
  const int colour = blink ? foreground - 16 : foreground;
  // Foreground 20 on background 1 gives blink and colour 4: 0x80 | 0x10 | 0x04 = 0x94.
  attribute = static_cast<TextAttribute>((blink ? 0x80 : 0) | (background << 4) | colour);
  return true;
}

void SetColours(std::int16_t foreground, std::int16_t background) {
  TextAttribute attribute = 0;
  if (ComposeAttribute(foreground, background, attribute)) SetAttribute(attribute);
}

void Beep() {
  // The length is given because a single character has no terminating zero to end it.
  WriteText(ShortText(std::string_view(&ScreenModel::kBellCode, 1)));
}
