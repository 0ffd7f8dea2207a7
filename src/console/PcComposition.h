// Canonical composition (Unicode's NFC) as far as the PC character set needs it. A letter may be
// typed decomposed, as a base letter and a combining mark after it (e and U+0301 COMBINING ACUTE
// ACCENT, as some input methods and macOS file names give é); it is the same character as its
// precomposed form and is stored as the same PC byte. Only compositions whose result is a PC
// character matter here: any other composed character is one the PC lacks either way.
#pragma once

#include <cstdint>
#include <optional>

namespace cp437 {

// (Which code points are combining marks: utf8::IsCombiningMark.)

// `codePoint` as NFC has it alone: ANGSTROM SIGN is Å, OHM SIGN is Ω, GREEK QUESTION MARK is
// ';', U+0341 is the acute accent U+0301. Anything else is itself.
[[nodiscard]] char32_t Canonical(char32_t codePoint);

// The PC byte of the character NFC composes from the PC byte `base` and the combining mark
// `mark` (Canonical already): e and U+0301 give 0x82, é. Nothing when the composition is not a
// PC character.
[[nodiscard]] std::optional<std::uint8_t> ComposedByte(std::uint8_t base, char32_t mark);

}  // namespace cp437
