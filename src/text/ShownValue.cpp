// The value is taken as pieces, each a character as it is or an escape, with the width it takes
// on a line; a cut comes before a piece that begins a character.
#include "text/ShownValue.h"

#include <cstdio>
#include <vector>

#include "text/Utf8.h"

namespace {

// The longest value a message shows, in characters; a longer one is cut, and the mark says so.
constexpr std::size_t kMaxShownValue = 60;
constexpr std::string_view kCutMark = "...";

struct Piece {
  std::string shown;
  std::size_t width = 0;  // characters it takes on the line: a combining mark takes none
};

std::string Escaped(const char* format, unsigned value) {
  char escape[8];
  const int length = std::snprintf(escape, sizeof escape, format, value);
  return {escape, static_cast<std::size_t>(length)};
}

Piece PieceOf(std::string_view character, const utf8::Character& decoded) {
  if (!decoded.codePoint)
    return Piece{Escaped("\\x%02x", static_cast<unsigned char>(character[0])), 4};
  const char32_t codePoint = *decoded.codePoint;
  if (const std::optional<std::uint8_t> byte = utf8::EscapedByte(codePoint)) {
    return Piece{Escaped("\\x%02x", *byte), 4};
  }
  if (codePoint < 0x20 || codePoint == 0x7F) return Piece{Escaped("\\x%02x", codePoint), 4};
  if (codePoint >= 0x80 && codePoint <= 0x9F) return Piece{Escaped("\\u%04x", codePoint), 6};
  return Piece{std::string(character), utf8::IsCombiningMark(codePoint) ? 0U : 1U};
}

}  // namespace

std::string ShownValue(std::string_view utf8) {
  std::vector<Piece> pieces;
  std::size_t width = 0;
  for (std::string_view rest = utf8; !rest.empty();) {
    const utf8::Character decoded = utf8::First(rest);
    pieces.push_back(PieceOf(rest.substr(0, decoded.length), decoded));
    width += pieces.back().width;
    rest.remove_prefix(decoded.length);
  }
  const std::size_t room = width <= kMaxShownValue ? width : kMaxShownValue - kCutMark.size();
  std::string shown;
  std::size_t used = 0;
  for (std::size_t start = 0; start < pieces.size();) {
    // A character goes with its marks, whole or not at all.
    std::size_t end = start + 1;
    while (end < pieces.size() && pieces[end].width == 0) ++end;
    used += pieces[start].width;
    if (used > room) break;
    for (; start < end; ++start) shown += pieces[start].shown;
  }
  if (width > kMaxShownValue) shown += kCutMark;
  return shown;
}

std::string QuotedValue(std::string_view utf8) {
  // Appended piece by piece: a literal in front of a temporary trips a false -Wrestrict in GCC 12.
  std::string quoted = "\"";
  quoted += ShownValue(utf8);
  quoted += '"';
  return quoted;
}
