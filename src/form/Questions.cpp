// The question table over the answer rules. Each entry stores only an answer its rule accepts,
// so a refused answer never reaches the settings record.
#include "form/Questions.h"

#include <cstdint>
#include <string>

#include "form/AnswerRules.h"
#include "form/FormLayout.h"

namespace form {
namespace {

std::optional<ShortText> AcceptStateName(const ShortText& answer, LotterySettings& settings) {
  if (!IsStateName(answer)) return std::nullopt;
  settings.StateName = answer;
  return answer;
}

// A number answer is shown as it was given (after normalisation) and stored as its value.
template <const NumberRule& kRule, std::int16_t LotterySettings::*kField>
std::optional<ShortText> AcceptNumber(const ShortText& answer, LotterySettings& settings) {
  const std::optional<std::int16_t> value = NumberAnswer(answer, kRule);
  if (!value) return std::nullopt;
  settings.*kField = *value;
  return answer;
}

std::optional<ShortText> AcceptBonus(const ShortText& answer, LotterySettings& settings) {
  const std::optional<ShortText> letter = YesNoLetter(answer);
  if (!letter) return std::nullopt;
  settings.BonusDrawn = *letter;
  return YesNoDisplay(*letter);
}

std::string NumberFrom(const NumberRule& rule) {
  return "a number from " + std::to_string(rule.lowest) + " to " + std::to_string(rule.highest);
}

}  // namespace

const std::array<Question, kQuestionCount>& Questions() {
  static const std::array<Question, kQuestionCount> questions = {{
      {kStateNameRow, kStateNamePrompt,
       std::to_string(kStateNameShortest) + " to " + std::to_string(kStateNameLongest) +
           " characters",
       AcceptStateName},
      {kNumberCountRow, kNumberCountPrompt, NumberFrom(kNumberCountRule),
       AcceptNumber<kNumberCountRule, &LotterySettings::NumberCount>, true},
      {kPickCountRow, kPickCountPrompt, NumberFrom(kPickCountRule),
       AcceptNumber<kPickCountRule, &LotterySettings::PickCount>, true},
      {kBonusRow, kBonusPrompt, std::string(kYesNoAccepts), AcceptBonus},
      {kMinimumHitsRow, kMinimumHitsPrompt, NumberFrom(kMinimumHitsRule),
       AcceptNumber<kMinimumHitsRule, &LotterySettings::MinimumHits>, true},
  }};
  return questions;
}

}  // namespace form
