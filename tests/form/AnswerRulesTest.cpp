// The answer rules on their own: the hand-made decimal conversion that refuses every form the
// library conversions would let through, the number, name and yes/no rules at their edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "form/AnswerRules.h"

namespace form {
namespace {

// Pins the conversion alone, before any rule on length or range. Leading zeros pass here, so "007"
// gives 7; refusing them is left to the callers' rules. 32767 is the largest value a 16-bit signed
// result holds, so "32768" must come back empty instead of wrapping round to a negative number.
TEST(DecimalValue, TakesDigitsOnly) {
  struct Case {
    std::string text;
    // Empty means refused, which is not the same as a converted zero: "0" must give a value that
    // holds 0.
    std::optional<std::int16_t> value;
  };
  const Case cases[] = {
      {"0", 0},         {"49", 49},          {"007", 7},  {"32767", 32767},
      {"32768", {}},    {"99999999999", {}}, {"", {}},    {"+5", {}},
      {"-5", {}},       {" 5", {}},          {"5 ", {}},  {"4 9", {}},
      {"0x1F", {}},     {"1e2", {}},         {"\t5", {}}, {"4.0", {}},
      {"\xd9\xa6", {}},  // a digit of another script, as UTF-8 bytes
  };
  for (const Case& c : cases) {
    // The quotes keep the empty text and leading or trailing blanks visible in a failure message.
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(DecimalValue(ShortText(c.text)), c.value);
  }
}

// Several rows fail on one check alone. "049" and "05" would convert to 49 and 5, both in range,
// so only the length refuses them. "+5" and "0x" have the two characters a count needs, so only
// the digit check stops them.
TEST(NumberAnswer, WantsTheExactLengthThenDigitsThenTheRange) {
  struct Case {
    const char* name;
    NumberRule rule;
    std::string answer;
    std::optional<std::int16_t> value;
  };
  const Case cases[] = {
      {"count lowest", kNumberCountRule, "33", 33},
      {"count highest", kNumberCountRule, "55", 55},
      {"count below", kNumberCountRule, "32", {}},
      {"count above", kNumberCountRule, "56", {}},
      {"count one digit", kNumberCountRule, "7", {}},
      {"count three digits", kNumberCountRule, "049", {}},
      {"count signed", kNumberCountRule, "+5", {}},
      {"count hex", kNumberCountRule, "0x", {}},
      {"count empty", kNumberCountRule, "", {}},
      {"picks lowest", kPickCountRule, "5", 5},
      {"picks highest", kPickCountRule, "7", 7},
      {"picks below", kPickCountRule, "4", {}},
      {"picks above", kPickCountRule, "8", {}},
      {"picks leading zero", kPickCountRule, "05", {}},
      {"hits lowest", kMinimumHitsRule, "2", 2},
      {"hits highest", kMinimumHitsRule, "4", 4},
      {"hits below", kMinimumHitsRule, "1", {}},
      {"hits above", kMinimumHitsRule, "5", {}},
      {"hits leading zero", kMinimumHitsRule, "03", {}},
      {"hits letter", kMinimumHitsRule, "x", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NumberAnswer(ShortText(c.answer), c.rule), c.value);
  }
}

// Why a number is refused, for the plain dialogue to say: nothing exactly where NumberAnswer
// takes the answer, and otherwise the first fault in the order blank, sign, other characters,
// leading zero, range.
TEST(NumberFaultOf, NamesTheFirstFaultAndNoneForATakenAnswer) {
  struct Case {
    NumberRule rule;
    std::string answer;
    std::optional<NumberFault> fault;
  };
  // Where an answer has more than one fault, the row fixes which is named: "+x" is a sign, though
  // x is no digit either. A sign counts only in front, so "4+" is not digits. A lone "0" is out of
  // range, but "00" has a leading zero. Wrong lengths such as "7" and "490" are reported as range,
  // as is a number too big for 16 bits.
  const Case cases[] = {
      {kNumberCountRule, "33", {}},
      {kNumberCountRule, "55", {}},
      {kPickCountRule, "6", {}},
      {kMinimumHitsRule, "4", {}},
      {kNumberCountRule, "", NumberFault::kBlank},
      {kNumberCountRule, "+5", NumberFault::kSign},
      {kNumberCountRule, "-49", NumberFault::kSign},
      {kNumberCountRule, "+x", NumberFault::kSign},
      {kNumberCountRule, "4 9", NumberFault::kNotDigits},
      {kNumberCountRule, "0x", NumberFault::kNotDigits},
      {kNumberCountRule, "4+", NumberFault::kNotDigits},
      {kNumberCountRule, "049", NumberFault::kLeadingZero},
      {kPickCountRule, "05", NumberFault::kLeadingZero},
      {kNumberCountRule, "00", NumberFault::kLeadingZero},
      {kPickCountRule, "0", NumberFault::kOutOfRange},
      {kNumberCountRule, "0", NumberFault::kOutOfRange},
      {kMinimumHitsRule, "0", NumberFault::kOutOfRange},
      {kNumberCountRule, "32", NumberFault::kOutOfRange},
      {kNumberCountRule, "56", NumberFault::kOutOfRange},
      {kNumberCountRule, "7", NumberFault::kOutOfRange},
      {kNumberCountRule, "490", NumberFault::kOutOfRange},
      {kNumberCountRule, "99999999999", NumberFault::kOutOfRange},
      {kMinimumHitsRule, "1", NumberFault::kOutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.answer + "\"");
    EXPECT_EQ(NumberFaultOf(ShortText(c.answer), c.rule), c.fault);
    // Ties the two functions together: a fault is absent exactly when NumberAnswer yields a value,
    // so a change to one rule that misses the other fails here.
    EXPECT_EQ(!c.fault, NumberAnswer(ShortText(c.answer), c.rule).has_value());
  }
}

// Only the length decides: inner blanks count, and "#1 !" passes with its four characters. Sixteen
// letters are taken and seventeen refused.
TEST(IsStateName, WantsFourToSixteenCharacters) {
  struct Case {
    std::string answer;
    bool accepted;
  };
  const Case cases[] = {
      {"", false},
      {"ABC", false},
      {"OHIO", true},
      {"NEW  YORK", true},
      {"ABCDEFGHIJKLMNOP", true},
      {"ABCDEFGHIJKLMNOPQ", false},
      {"#1 !", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.answer + "\"");
    EXPECT_EQ(IsStateName(ShortText(c.answer)), c.accepted);
  }
}

// The rest of the word is ignored, so "YELLOW" is a yes, but nothing in front is skipped: "?Y" and
// a tab before Y give no letter.
TEST(YesNoLetter, TakesTheFirstLetterAlone) {
  struct Case {
    std::string answer;
    std::optional<ShortText> letter;
  };
  const Case cases[] = {
      {"Y", ShortText("Y")},
      {"YES", ShortText("Y")},
      {"YELLOW", ShortText("Y")},
      {"N", ShortText("N")},
      {"NOPE", ShortText("N")},
      {"", {}},
      {"MAYBE", {}},
      {"1", {}},
      {"?Y", {}},
      {"\tY", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.answer + "\"");
    EXPECT_EQ(YesNoLetter(ShortText(c.answer)), c.letter);
  }
}

// The blank after "No" belongs to the expected text; without it the two displays would differ in
// width.
TEST(YesNoDisplay, IsThreeColumnsEitherWay) {
  EXPECT_EQ(YesNoDisplay(ShortText("Y")).Str(), "Yes");
  EXPECT_EQ(YesNoDisplay(ShortText("N")).Str(), "No ");
}

}  // namespace
}  // namespace form
