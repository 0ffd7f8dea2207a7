// The answer rules. The numbers are converted by hand because the library conversions take a
// sign, leading blanks or a hexadecimal form, all of which a typed answer must be refused for.
#include "form/AnswerRules.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "text/TextHelpers.h"

namespace form {

bool IsStateName(const ShortText& answer) {
  return answer.Length() >= kStateNameShortest && answer.Length() <= kStateNameLongest;
}

std::optional<std::int16_t> DecimalValue(const ShortText& text) {
  if (text.Empty()) return std::nullopt;
  int value = 0;
  for (char character : text.View()) {
    if (character < '0' || character > '9') return std::nullopt;
    value = value * 10 + (character - '0');
    // Tested after each digit, so value is at most 32767 before the next one is added and the int
    // cannot overflow, however long the text: 32768 is refused at its fifth digit, while 00005
    // gives 5.
    if (value > std::numeric_limits<std::int16_t>::max()) return std::nullopt;
  }
  return static_cast<std::int16_t>(value);
}

std::optional<std::int16_t> NumberAnswer(const ShortText& answer, const NumberRule& rule) {
  if (answer.Length() != rule.length) return std::nullopt;
  const std::optional<std::int16_t> value = DecimalValue(answer);
  if (!value || *value < rule.lowest || *value > rule.highest) return std::nullopt;
  return value;
}

std::optional<NumberFault> NumberFaultOf(const ShortText& answer, const NumberRule& rule) {
  // The verdict is NumberAnswer's own, so the two cannot disagree; the tests below only pick the
  // reason.
  if (NumberAnswer(answer, rule)) return std::nullopt;
  const std::string_view text = answer.View();
  // Must come before the sign test, because front() on an empty view is undefined.
  if (text.empty()) return NumberFault::kBlank;
  if (text.front() == '+' || text.front() == '-') return NumberFault::kSign;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return NumberFault::kNotDigits;
  }
  // A lone 0 goes on to the range fault; 05 stops here even where 5 is in range.
  if (text.size() > 1 && text.front() == '0') return NumberFault::kLeadingZero;
  return NumberFault::kOutOfRange;
}

std::optional<ShortText> YesNoLetter(const ShortText& answer) {
  const ShortText letter = LeftText(answer, 1);
  if (letter == ShortText("Y") || letter == ShortText("N")) return letter;
  return std::nullopt;
}

ShortText YesNoDisplay(const ShortText& letter) {
  // Anything but Y gives No, an empty text included, so pass only a letter that YesNoLetter
  // returned.
  return letter == ShortText("Y") ? ShortText("Yes") : ShortText("No ");
}

}  // namespace form
