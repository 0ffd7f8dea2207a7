// UTF-8 one character at a time, for texts that are whole (a value, a line, a message), and the
// escaped bytes that carry the bytes of the user's text that are no character of the user's
// character set through it: each such byte (0x80-0xFF) is held as the lone surrogate
// U+DC80-U+DCFF in UTF-8's three-byte form, as Python's "surrogateescape" does (PEP 383). No
// character is ever a lone surrogate, so an escaped byte can be told from text and put back as
// the byte it was; strict UTF-8 decoding (the key decoder's) takes it for broken text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace utf8 {

// The first character of a text: its code point and how many bytes it takes. An escaped byte
// is a character here (its surrogate), so that it can be told apart; a byte that starts no
// valid character (a stray continuation byte, a cut or overlong form) has no code point and a
// length of 1.
struct Character {
  std::optional<char32_t> codePoint;
  std::size_t length = 0;
};

// The character at the start of `text`, which must not be empty.
[[nodiscard]] Character First(std::string_view text);

// True for a combining mark (the Combining Diacritical Marks blocks and their supplements,
// extensions, marks for symbols and half marks): it belongs to the character before it.
[[nodiscard]] bool IsCombiningMark(char32_t codePoint);

// Appends the UTF-8 form of `codePoint` (below U+110000) to `out`.
void Append(char32_t codePoint, std::string& out);

// Appends `byte` (0x80-0xFF) as an escaped byte.
void AppendEscapedByte(std::uint8_t byte, std::string& out);
// The byte that `codePoint` carries when it is an escaped byte.
[[nodiscard]] std::optional<std::uint8_t> EscapedByte(char32_t codePoint);

}  // namespace utf8
