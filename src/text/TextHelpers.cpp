// The text helpers, each reading its argument and building its result afresh.
#include "text/TextHelpers.h"

#include <cstddef>
#include <string>
#include <utility>

namespace {

// UpperText and RepeatChar never give more than this many characters.
constexpr std::size_t kWorkingLength = 250;
constexpr char kBlank = ' ';
constexpr char kQuestionMark = '?';

}  // namespace

// The helpers never touch their argument: the result is always a new text.

ShortText UpperText(const ShortText& text) {
  std::string_view source = text.View().substr(0, kWorkingLength);
  ShortText result;
  for (char character : source) {
    // Only plain a-z: bytes above 127 are PC characters that have no case here.
    if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
    result.Append(character);
  }
  return result;
}

ShortText RepeatChar(std::uint16_t count, std::int16_t code) {
  const std::size_t length = count < kWorkingLength ? count : kWorkingLength;
  const char character = (code < 0 || code > 255)
                             ? kQuestionMark
                             : static_cast<char>(static_cast<unsigned char>(code));
  return {std::string(length, character)};
}

ShortText TrimTrailing(const ShortText& text) {
  std::string_view view = text.View();
  while (!view.empty() && view.back() == kBlank) view.remove_suffix(1);
  return {view};
}

ShortText TrimLeading(const ShortText& text) {
  std::string_view view = text.View();
  while (!view.empty() && view.front() == kBlank) view.remove_prefix(1);
  return {view};
}

ShortText LeftText(const ShortText& text, std::int16_t count) {
  if (count < 1) return {};
  return {text.View().substr(0, static_cast<std::size_t>(count))};
}

ShortText Normalise(const ShortText& text) {
  return TrimTrailing(TrimLeading(UpperText(text)));
}
