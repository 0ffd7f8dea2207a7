// The two tables of canonical equivalents onto the PC character set. They were enumerated from
// the Unicode Character Database (Unicode 14): the singletons are every character whose NFC form
// is a PC character other than itself, and the two tone marks whose NFC form is a mark of the
// pairs; the pairs are, for every PC character whose canonical decomposition is more than
// itself, its base and its mark (none decomposes further, and every base is a PC character).
// Canonical equivalence is stable across Unicode versions, so the tables never change.
#include "console/PcComposition.h"

#include <algorithm>
#include <array>

#include "console/Cp437.h"

namespace cp437 {
namespace {

struct Singleton {
  char32_t from;
  // cppcheck-suppress unusedStructMember ; read through the iterator find_if gives
  char32_t to;
};

constexpr std::array<Singleton, 8> kSingletons = {{
    {0x0340, 0x0300},  // COMBINING GRAVE TONE MARK: the grave accent
    {0x0341, 0x0301},  // COMBINING ACUTE TONE MARK: the acute accent
    {0x037E, 0x003B},  // GREEK QUESTION MARK: ';'
    {0x0387, 0x00B7},  // GREEK ANO TELEIA: the middle dot
    {0x1FEF, 0x0060},  // GREEK VARIA: '`'
    {0x2126, 0x03A9},  // OHM SIGN: capital omega
    {0x212A, 0x004B},  // KELVIN SIGN: 'K'
    {0x212B, 0x00C5},  // ANGSTROM SIGN: A with ring above
}};

constexpr char32_t kGrave = 0x0300;
constexpr char32_t kAcute = 0x0301;
constexpr char32_t kCircumflex = 0x0302;
constexpr char32_t kTilde = 0x0303;
constexpr char32_t kDiaeresis = 0x0308;
constexpr char32_t kRingAbove = 0x030A;
constexpr char32_t kCedilla = 0x0327;

struct Composition {
  char base;
  char32_t mark;
  // cppcheck-suppress unusedStructMember ; read through the iterator find_if gives
  char32_t composed;
};

// In the order of the PC bytes they give.
constexpr std::array<Composition, 31> kCompositions = {{
    {'C', kCedilla, 0x00C7},    {'u', kDiaeresis, 0x00FC}, {'e', kAcute, 0x00E9},
    {'a', kCircumflex, 0x00E2}, {'a', kDiaeresis, 0x00E4}, {'a', kGrave, 0x00E0},
    {'a', kRingAbove, 0x00E5},  {'c', kCedilla, 0x00E7},   {'e', kCircumflex, 0x00EA},
    {'e', kDiaeresis, 0x00EB},  {'e', kGrave, 0x00E8},     {'i', kDiaeresis, 0x00EF},
    {'i', kCircumflex, 0x00EE}, {'i', kGrave, 0x00EC},     {'A', kDiaeresis, 0x00C4},
    {'A', kRingAbove, 0x00C5},  {'E', kAcute, 0x00C9},     {'o', kCircumflex, 0x00F4},
    {'o', kDiaeresis, 0x00F6},  {'o', kGrave, 0x00F2},     {'u', kCircumflex, 0x00FB},
    {'u', kGrave, 0x00F9},      {'y', kDiaeresis, 0x00FF}, {'O', kDiaeresis, 0x00D6},
    {'U', kDiaeresis, 0x00DC},  {'a', kAcute, 0x00E1},     {'i', kAcute, 0x00ED},
    {'o', kAcute, 0x00F3},      {'u', kAcute, 0x00FA},     {'n', kTilde, 0x00F1},
    {'N', kTilde, 0x00D1},
}};

}  // namespace

char32_t Canonical(char32_t codePoint) {
  const auto* const found =
      std::find_if(kSingletons.begin(), kSingletons.end(),
                   [&](const Singleton& singleton) { return singleton.from == codePoint; });
  return found == kSingletons.end() ? codePoint : found->to;
}

std::optional<std::uint8_t> ComposedByte(std::uint8_t base, char32_t mark) {
  const auto* const found =
      std::find_if(kCompositions.begin(), kCompositions.end(), [&](const Composition& entry) {
        return static_cast<std::uint8_t>(entry.base) == base && entry.mark == mark;
      });
  if (found == kCompositions.end()) return std::nullopt;
  return FromUnicode(found->composed);
}

}  // namespace cp437
