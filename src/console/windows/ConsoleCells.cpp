// Cells and characters between the screen model and the Windows console, through the PC
// character set table.
#include "console/windows/ConsoleCells.h"

#include "console/Cp437.h"
#include "console/PcComposition.h"

namespace {

constexpr TextAttribute kWithoutBlink = 0x7F;
constexpr WCHAR kFirstSurrogate = 0xD800;
constexpr WCHAR kLastSurrogate = 0xDFFF;

}  // namespace

WORD ConsoleAttribute(TextAttribute attribute) {
  // Attribute 0x9E becomes 0x1E: the colours in the low seven bits stay as they are.
  return static_cast<WORD>(attribute & kWithoutBlink);
}

WCHAR ConsoleCharacter(std::uint8_t character) {
  return static_cast<WCHAR>(cp437::ToUnicode(character));
}

CHAR_INFO ConsoleCell(const Cell& cell) {
  CHAR_INFO info{};
  info.Char.UnicodeChar = ConsoleCharacter(cell.character);
  info.Attributes = ConsoleAttribute(cell.attribute);
  return info;
}

std::optional<std::uint8_t> Cp437ByteOf(WCHAR character) {
  // A character beyond U+FFFF comes as two units, and each is refused here before the table is
  // asked.
  if (character >= kFirstSurrogate && character <= kLastSurrogate) return std::nullopt;
  const auto pcCharacter = cp437::FromUnicode(cp437::Canonical(character));
  // The limit is on the byte found, not on the typed unit: 0x1F is refused, 0x20 is the lowest to
  // pass. The empty result is tested first because it holds no byte to compare.
  if (!pcCharacter || *pcCharacter < 0x20) return std::nullopt;
  return pcCharacter;
}
