// An answer that arrives as text rather than as key presses (a line of the plain dialogue, a
// value on the command line), taken as if its characters had been typed one by one into the
// form's line input: UTF-8 decoded to the PC character set exactly as the keyboard is, a letter
// and its combining mark composed as NFC composes them. Text that typing could not give exactly
// is refused instead of being changed quietly: a control character (typing would drop it, or
// act on it), a character the PC lacks, bytes that are not text, or more characters than the
// line input takes. The refusal can name the character that stands in the way, in the user's
// own letters.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "text/ShortText.h"

enum class UntypedText {
  kNotPrintable,  // a control character, a character the PC lacks, or bytes that are not text
  kTooLong,       // more characters than the line input takes
};

// The line the form's line input holds after `utf8` is typed into it, or why it cannot be.
[[nodiscard]] std::variant<ShortText, UntypedText> TypedText(std::string_view utf8);

// The first character of a text that typing cannot give, as the user wrote it (with the
// combining marks that go with it), and why.
struct UntypableCharacter {
  enum class Kind {
    kNotPc,    // a character the PC lacks, alone or with its marks
    kControl,  // a control character: C0, DEL or C1
    kNotText,  // bytes that are not text (in the locale's character set)
  };
  Kind kind;
  std::string_view character;  // a part of the text it was found in
};
[[nodiscard]] std::optional<UntypableCharacter> FirstUntypable(std::string_view utf8);

// Why `utf8` is kNotPrintable, naming the first character that stands in the way as the user
// wrote it: `"€" is not a character of the PC character set`, `"\x09" is a control character`,
// `"\xff" is not a character in the locale's character set`. Nothing when every character can
// be typed (its length aside).
[[nodiscard]] std::optional<std::string> UntypedCharacter(std::string_view utf8);

// The PC characters of `text` in UTF-8, as the terminal shows them.
[[nodiscard]] std::string ShownText(const ShortText& text);
