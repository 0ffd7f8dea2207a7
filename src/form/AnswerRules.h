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

// What is wrong with the form of a number answer, when it is more than its range: "a sign is
// not allowed", "only digits are allowed" or "a leading zero is not allowed". Nothing for an
// empty answer and for one of digits alone without a leading zero, which only the range can
// refuse.
[[nodiscard]] std::optional<std::string_view> NumberFault(const ShortText& answer);

// The first character of a yes/no answer ("Y" or "N"), or nothing for an empty answer or one
// starting with anything else. "YELLOW" is a yes: only the first letter counts.
[[nodiscard]] std::optional<ShortText> YesNoLetter(const ShortText& answer);

// What the form shows for an accepted "Y" or "N": "Yes" or "No " (three columns either way).
[[nodiscard]] ShortText YesNoDisplay(const ShortText& letter);

}  // namespace form
