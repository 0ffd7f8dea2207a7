// Key: one key press as the line editor sees it. A key with a code carries the PC keyboard code
// (printable characters 32-255 in the PC character set, 8 Backspace, 13 Enter, 27 Esc, 1-26 the
// Ctrl letters); a key without a code (arrows, function keys, reports the terminal sends by
// itself) is one press that the editor ignores whole. A combining mark (U+0301 after an e) has
// no code of its own either: it carries the mark, which belongs to the character typed before
// it.
#pragma once

#include <cstdint>

struct Key {
  bool hasCode = false;
  std::uint8_t code = 0;
  char32_t mark = 0;  // the combining mark, when the key is one

  static constexpr Key Code(std::uint8_t value) { return Key{true, value, 0}; }
  static constexpr Key NoCode() { return Key{false, 0, 0}; }
  static constexpr Key Mark(char32_t combining) { return Key{false, 0, combining}; }
  [[nodiscard]] constexpr bool IsMark() const { return mark != 0; }
  friend bool operator==(const Key&, const Key&) = default;
};

namespace keycode {
constexpr std::uint8_t kCtrlA = 1;
constexpr std::uint8_t kCtrlD = 4;
constexpr std::uint8_t kCtrlF = 6;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kCtrlS = 19;
constexpr std::uint8_t kEscape = 27;
}  // namespace keycode
