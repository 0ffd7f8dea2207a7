// The cycle every question and the confirmation go through on the console: wipe the row, show
// the prompt, read and clean up the answer; then either show what was accepted or ring the bell
// so the caller asks again. Only the place and the colours differ between the prompts.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/ShortText.h"

namespace form {

struct PromptField {
  int column;
  int row;
  std::string_view prompt;
  std::int16_t promptColour;
  std::int16_t answerColour;  // the echo of the typing and the accepted answer
};

// Wipes the field's row, writes the prompt, reads a line in the answer colour and leaves the
// cursor at the start of the answer. Gives the normalised answer.
[[nodiscard]] ShortText ReadAnswer(const PromptField& field);
// Shows `display` at the cursor, wipes what was typed behind it and ends the line.
void ShowAccepted(const ShortText& display);
// Rings the bell; the cursor stays where the answer began.
void RefuseAnswer();

}  // namespace form
