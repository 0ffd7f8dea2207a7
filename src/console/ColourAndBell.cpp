// Setting a composed attribute on the bound console, and the bell as console text.
#include "console/ColourAndBell.h"

#include <string_view>

#include "console/Console.h"
#include "console/ScreenModel.h"
#include "console/TextAttribute.h"
#include "text/ShortText.h"

void SetColours(std::int16_t foreground, std::int16_t background) {
  TextAttribute attribute = 0;
  if (ComposeAttribute(foreground, background, attribute)) SetAttribute(attribute);
}

void Beep() {
  // The length is given because a single character has no terminating zero to end it.
  WriteText(ShortText(std::string_view(&ScreenModel::kBellCode, 1)));
}
