// Deciding the renderer's traits.
#include "console/TerminalTraits.h"

// The database entry settles both traits first; NO_COLOR comes last and can only turn colour off,
// even for a type with 256 colours.
TerminalTraits ChooseTerminalTraits(const std::optional<TerminalDescription>& described,
                                    const char* noColour) noexcept {
  TerminalTraits traits;
  traits.backgroundColourErase = described.has_value() && described->backgroundColourErase;
  traits.colour = !described.has_value() || described->colours >= kColoursNeeded;
  if (noColour != nullptr && noColour[0] != '\0') traits.colour = false;
  return traits;
}
