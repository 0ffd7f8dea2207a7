// The rules a cleaned-up answer must pass, as pure functions, so the form's loops only decide
// what to do with the verdict. Every answer reaches them already normalised (upper case, no
// outer blanks).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/ShortText.h"

namespace form {

constexpr std::size_t kStateNameShortest = 4;
constexpr std::size_t kStateNameLongest = 16;

// A state name of 4 to 16 characters; any characters, inner blanks included.
[[nodiscard]] bool IsStateName(const ShortText& answer);

// The value of a text of decimal digits only (no sign, no blank, no other form), or nothing
// when the text is empty, holds any other character or is too large for a 16-bit number.
[[nodiscard]] std::optional<std::int16_t> DecimalValue(const ShortText& text);

// What a number answer must be: exactly `length` characters, all digits, value in
// lowest..highest. So 05 is no pick count: it is two characters long.
struct NumberRule {
  std::size_t length;
  std::int16_t lowest;
  std::int16_t highest;
};

constexpr NumberRule kNumberCountRule{2, 33, 55};
constexpr NumberRule kPickCountRule{1, 5, 7};
constexpr NumberRule kMinimumHitsRule{1, 2, 4};

// The value of an answer that passes `rule`, or nothing. The length is tested first, then the
// conversion of the whole text, then the range.
[[nodiscard]] std::optional<std::int16_t> NumberAnswer(const ShortText& answer,
                                                       const NumberRule& rule);

// A rule's range is written with exactly its length in digits, so an answer of digits alone
// without a leading zero is refused for its value alone: 7 is no number count because it is
// below 33, not because it is one digit long.
constexpr bool RangeFitsLength(const NumberRule& rule) {
  std::size_t lowest = 0;
  std::size_t highest = 0;
  for (int value = rule.lowest; value > 0; value /= 10) ++lowest;
  for (int value = rule.highest; value > 0; value /= 10) ++highest;
  return rule.lowest > 0 && lowest == rule.length && highest == rule.length;
}
static_assert(RangeFitsLength(kNumberCountRule));
static_assert(RangeFitsLength(kPickCountRule));
static_assert(RangeFitsLength(kMinimumHitsRule));

// Why a number answer is refused, looked for in this order.
enum class NumberFault {
  kBlank,        // nothing at all
  kSign,         // a sign in front: "+5", "-4"
  kNotDigits,    // a character that is not a digit: "4 9", "0x"
  kLeadingZero,  // a zero in front of other digits: "049", "05"
  kOutOfRange,   // digits alone, the value outside the range: "60", "7", "99999"
};

// Why `rule` refuses `answer`, or nothing when NumberAnswer takes it.
[[nodiscard]] std::optional<NumberFault> NumberFaultOf(const ShortText& answer,
                                                       const NumberRule& rule);

// The first character of a yes/no answer ("Y" or "N"), or nothing for an empty answer or one
// starting with anything else. "YELLOW" is a yes: only the first letter counts.
[[nodiscard]] std::optional<ShortText> YesNoLetter(const ShortText& answer);

// What a yes/no question accepts, in words: the bonus question and the confirmation.
inline constexpr std::string_view kYesNoAccepts = "Y or N";

// What the form shows for an accepted "Y" or "N": "Yes" or "No " (three columns either way).
[[nodiscard]] ShortText YesNoDisplay(const ShortText& letter);

}  // namespace form
