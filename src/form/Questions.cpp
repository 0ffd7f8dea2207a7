// The question table over the answer rules. A refused answer gives nothing to store, so it never
// reaches the settings record.
#include "form/Questions.h"

#include <cstdint>
#include <string>
#include <utility>

#include "form/AnswerRules.h"
#include "form/FormLayout.h"

namespace form {
namespace {

std::optional<AcceptedAnswer> JudgeStateName(const ShortText& answer) {
  if (!IsStateName(answer)) return std::nullopt;
  return AcceptedAnswer{answer, answer};
}

// A number answer is shown as it was given (after normalisation) and stored as its value.
template <const NumberRule& kRule>
std::optional<AcceptedAnswer> JudgeNumber(const ShortText& answer) {
  // The rule is a template argument because Question::judge is a plain function pointer that takes
  // the answer alone, with no place for a rule.
  const std::optional<std::int16_t> value = NumberAnswer(answer, kRule);
  if (!value) return std::nullopt;
  return AcceptedAnswer{*value, answer};
}

std::optional<AcceptedAnswer> JudgeYesNo(const ShortText& answer) {
  const std::optional<ShortText> letter = YesNoLetter(answer);
  if (!letter) return std::nullopt;
  // YELLOW stores Y and shows Yes: the record takes the letter, the form the word.
  return AcceptedAnswer{*letter, YesNoDisplay(*letter)};
}

// Takes the bounds from the rule that judges the answer, so text and test change together:
// kPickCountRule gives "a number from 5 to 7".
std::string NumberFrom(const NumberRule& rule) {
  return "a number from " + std::to_string(rule.lowest) + " to " + std::to_string(rule.highest);
}

}  // namespace

std::optional<ShortText> Question::Accept(const ShortText& answer,
                                          LotterySettings& settings) const {
  std::optional<AcceptedAnswer> accepted = judge(answer);
  if (!accepted) return std::nullopt;
  StoreSetting(settings, field, accepted->value);
  // The value is already stored and accepted ends here, so the shown text can be moved out.
  return std::move(accepted->shown);
}

const std::array<Question, kQuestionCount>& Questions() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. AcceptAnswerOption picks a row by its index, so moving a row changes both the order of
  // asking and the question an index means. Rows without the last value keep number false, and the
  // plain dialogue then gives just what they accept.
  static const std::array<Question, kQuestionCount> questions = {{
      {kStateNameRow, kStateNamePrompt,
       std::to_string(kStateNameShortest) + " to " + std::to_string(kStateNameLongest) +
           " characters",
       "--state", &LotterySettings::StateName, JudgeStateName},
      {kNumberCountRow, kNumberCountPrompt, NumberFrom(kNumberCountRule), "--numbers",
       &LotterySettings::NumberCount, JudgeNumber<kNumberCountRule>, true},
      {kPickCountRow, kPickCountPrompt, NumberFrom(kPickCountRule), "--picks",
       &LotterySettings::PickCount, JudgeNumber<kPickCountRule>, true},
      {kBonusRow, kBonusPrompt, std::string(kYesNoAccepts), "--bonus", &LotterySettings::BonusDrawn,
       JudgeYesNo},
      {kMinimumHitsRow, kMinimumHitsPrompt, NumberFrom(kMinimumHitsRule), "--hits",
       &LotterySettings::MinimumHits, JudgeNumber<kMinimumHitsRule>, true},
  }};
  return questions;
}

}  // namespace form
