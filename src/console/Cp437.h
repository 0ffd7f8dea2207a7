// The IBM PC character set (code page 437): the glyph the PC shows for each of the 256 bytes of
// a screen cell, as a Unicode code point and as UTF-8 for a terminal, and the way back from a
// typed Unicode character to the byte the program stores.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace cp437 {

// The character the PC shows for `byte`: 0x00 is a blank, 0x01-0x1F and 0x7F are the PC's
// glyphs (smiley, card suits, arrows, house), 0x80-0xFF accented letters, box drawing and
// symbols.
[[nodiscard]] char32_t ToUnicode(std::uint8_t byte);
// Appends the UTF-8 form of ToUnicode(byte) to `out`.
void AppendUtf8(std::uint8_t byte, std::string& out);
// The byte that shows `codePoint`, or nothing when the PC has no such character. Control code
// points (below U+0020 and U+007F) have no byte here: they are keys, not characters. A glyph of
// a control byte (U+263A, the smiley, gives 0x01) maps to that byte.
[[nodiscard]] std::optional<std::uint8_t> FromUnicode(char32_t codePoint);

// What a terminal is sent to show each of the 256 bytes: the glyph in the terminal's character
// set, or the stand-in that set shows for a character it lacks.
using TerminalGlyphs = std::array<std::string, 256>;
// Every glyph in UTF-8.
[[nodiscard]] const TerminalGlyphs& Utf8Glyphs();

}  // namespace cp437
