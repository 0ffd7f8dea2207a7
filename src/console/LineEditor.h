// LineEditor: the console's line input as a pure object. It is given one key at a time and
// echoes on a ScreenModel; Enter ends the line. Codes from 32 up are characters (at most 126
// taken), Backspace and Ctrl-S remove the last one (back, blank, back), Esc and Ctrl-A the whole
// line, Ctrl-D brings back one character and Ctrl-F all remaining characters of the line entered
// last, from the current position; every other key is ignored. A combining mark right after a
// typed character composes with it as NFC does (e and U+0301 become é, the PC's 0x82); where
// the composition is no PC character, the character it belongs to is one the PC lacks, and it
// is taken off the line again, as such a character is never typed.
#pragma once

#include <cstddef>

#include "console/Key.h"
#include "console/ScreenModel.h"
#include "text/ShortText.h"

class LineEditor {
 public:
  static constexpr std::size_t kMaxCharacters = 126;

  // `lastLine` is the line entered last, for Ctrl-D and Ctrl-F.
  LineEditor(ScreenModel& screen, ShortText lastLine);

  // Handles one key; true when it was Enter and the line is complete (the cursor then stands at
  // column 1 of the next row).
  bool Press(Key key);
  [[nodiscard]] const ShortText& Line() const { return line_; }

 private:
  void Echo(char character);
  void RemoveLast();
  void Compose(char32_t mark);

  ScreenModel& screen_;
  ShortText lastLine_;
  ShortText line_;
  bool typedLast_ = false;  // the key before was a character that went onto the line's end
};
