// Decoding follows the Unicode standard's table of well-formed byte sequences (3.9, table 3-7),
// with one exception: the three-byte forms of the escaped bytes' surrogates (ED B2 80 to
// ED B3 BF), which it calls ill-formed, are decoded, so that an escaped byte is one character.
// Everything else it calls ill-formed is one byte without a code point.
#include "text/Utf8.h"

#include <algorithm>
#include <array>

namespace utf8 {
namespace {

constexpr char32_t kFirstEscape = 0xDC80;
constexpr char32_t kLastEscape = 0xDCFF;
constexpr std::uint8_t kFirstHighByte = 0x80;

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

struct Block {
  char32_t first;
  char32_t last;
};

constexpr std::array<Block, 5> kCombiningBlocks = {{
    {0x0300, 0x036F},  // Combining Diacritical Marks
    {0x1AB0, 0x1AFF},  // Combining Diacritical Marks Extended
    {0x1DC0, 0x1DFF},  // Combining Diacritical Marks Supplement
    {0x20D0, 0x20FF},  // Combining Diacritical Marks for Symbols
    {0xFE20, 0xFE2F},  // Combining Half Marks
}};

}  // namespace

Character First(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t codePoint = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (InRange(lead, 0xC2, 0xDF)) {
    length = 2;
    codePoint = lead & 0x1FU;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    length = 3;
    codePoint = lead & 0x0FU;
    if (lead == 0xE0) low = 0xA0;  // no overlong three-byte forms
  } else if (InRange(lead, 0xF0, 0xF4)) {
    length = 4;
    codePoint = lead & 0x07U;
    if (lead == 0xF0) low = 0x90;   // no overlong four-byte forms
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return {std::nullopt, 1};
  }
  if (text.size() < length) return {std::nullopt, 1};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if (!InRange(next, low, high)) return {std::nullopt, 1};
    codePoint = (codePoint << 6) | (next & 0x3FU);
    low = 0x80;
    high = 0xBF;
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  if (surrogate && !EscapedByte(codePoint)) return {std::nullopt, 1};
  return {codePoint, length};
}

bool IsCombiningMark(char32_t codePoint) {
  return std::any_of(kCombiningBlocks.begin(), kCombiningBlocks.end(), [&](const Block& block) {
    return codePoint >= block.first && codePoint <= block.last;
  });
}

void Append(char32_t codePoint, std::string& out) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

void AppendEscapedByte(std::uint8_t byte, std::string& out) {
  Append(kFirstEscape + (byte - kFirstHighByte), out);
}

std::optional<std::uint8_t> EscapedByte(char32_t codePoint) {
  if (codePoint < kFirstEscape || codePoint > kLastEscape) return std::nullopt;
  return static_cast<std::uint8_t>(codePoint - kFirstEscape + kFirstHighByte);
}

}  // namespace utf8
