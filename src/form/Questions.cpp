// The question table over the answer rules. A refused answer gives nothing to store, so it never
// reaches the settings record.
#include "form/Questions.h"

#include <cstdint>
#include <string>
#include <utility>

#include "form/AnswerRules.h"
#include "form/FormLayout.h"
#include "form/PlainRefusals.h"

namespace form {
namespace {

std::optional<AcceptedAnswer> JudgeStateName(const ShortText& answer) {
  if (!IsStateName(answer)) return std::nullopt;
  return AcceptedAnswer{answer, answer};
}

// A number answer is shown as it was given (after normalisation) and stored as its value.
template <const NumberRule& kRule>
std::optional<AcceptedAnswer> JudgeNumber(const ShortText& answer) {
  const std::optional<std::int16_t> value = NumberAnswer(answer, kRule);
  if (!value) return std::nullopt;
  return AcceptedAnswer{*value, answer};
}

std::optional<AcceptedAnswer> JudgeYesNo(const ShortText& answer) {
  const std::optional<ShortText> letter = YesNoLetter(answer);
  if (!letter) return std::nullopt;
  return AcceptedAnswer{*letter, YesNoDisplay(*letter)};
}

template <const NumberRule& kRule>
std::string RefuseNumber(const ShortText& answer) {
  return NumberRefusal(answer, kRule);
}

std::string NumberFrom(const NumberRule& rule) {
  return "a number from " + std::to_string(rule.lowest) + " to " + std::to_string(rule.highest);
}

}  // namespace

std::optional<ShortText> Question::Accept(const ShortText& answer,
                                          LotterySettings& settings) const {
  std::optional<AcceptedAnswer> accepted = judge(answer);
  if (!accepted) return std::nullopt;
  StoreSetting(settings, field, accepted->value);
  return std::move(accepted->shown);
}

const std::array<Question, kQuestionCount>& Questions() {
  static const std::array<Question, kQuestionCount> questions = {{
      {kStateNameRow, kStateNamePrompt, "STATE NAME",
       std::to_string(kStateNameShortest) + " to " + std::to_string(kStateNameLongest) +
           " characters",
       "--state", &LotterySettings::StateName, JudgeStateName, StateNameRefusal},
      {kNumberCountRow, kNumberCountPrompt, "NUMBERS", NumberFrom(kNumberCountRule), "--numbers",
       &LotterySettings::NumberCount, JudgeNumber<kNumberCountRule>,
       RefuseNumber<kNumberCountRule>},
      {kPickCountRow, kPickCountPrompt, "PICKS", NumberFrom(kPickCountRule), "--picks",
       &LotterySettings::PickCount, JudgeNumber<kPickCountRule>, RefuseNumber<kPickCountRule>},
      {kBonusRow, kBonusPrompt, "BONUS NUMBER", std::string(kYesNoAccepts), "--bonus",
       &LotterySettings::BonusDrawn, JudgeYesNo, YesNoRefusal},
      {kMinimumHitsRow, kMinimumHitsPrompt, "MINIMUM HITS", NumberFrom(kMinimumHitsRule), "--hits",
       &LotterySettings::MinimumHits, JudgeNumber<kMinimumHitsRule>,
       RefuseNumber<kMinimumHitsRule>},
  }};
  return questions;
}

}  // namespace form
