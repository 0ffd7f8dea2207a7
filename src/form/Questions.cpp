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

// The name is stored and shown as the same text. The answer comes in normalised and the rule only
// accepts or refuses it, so nothing is changed here.
std::optional<AcceptedAnswer> JudgeStateName(const ShortText& answer) {
  if (!IsStateName(answer)) return std::nullopt;
  return AcceptedAnswer{answer, answer};
}

// A number answer is shown as it was given (after normalisation) and stored as its value.
template <const NumberRule& kRule>
std::optional<AcceptedAnswer> JudgeNumber(const ShortText& answer) {
  // The rule is a template argument because Question::judge is a plain function pointer, which has
  // no room for a rule of its own. Each instantiation is a separate function with its rule built
  // in.
  const std::optional<std::int16_t> value = NumberAnswer(answer, kRule);
  if (!value) return std::nullopt;
  // The value goes in as an int16_t, and the check of LOTTO.SET looks for that type when it picks
  // out the number count and the pick count.
  return AcceptedAnswer{*value, answer};
}

// What is stored and what is shown differ here: "YES" is stored as the letter "Y" and shown as
// "Yes". A settings line that reads "YES" is therefore accepted, but is not as the form stores it.
std::optional<AcceptedAnswer> JudgeYesNo(const ShortText& answer) {
  const std::optional<ShortText> letter = YesNoLetter(answer);
  if (!letter) return std::nullopt;
  return AcceptedAnswer{*letter, YesNoDisplay(*letter)};
}

// A row must name the same rule here as in its judge. NumberRefusal works the fault out again from
// the answer, and with another rule it would name the wrong range or the wrong fault.
template <const NumberRule& kRule>
std::string RefuseNumber(const ShortText& answer) {
  return NumberRefusal(answer, kRule);
}

// Made from the rule's own limits, so a changed limit reaches the prompts' hints, the usage and
// the refusals together.
std::string StateNameLength() {
  return std::to_string(kStateNameShortest) + " to " + std::to_string(kStateNameLongest) +
         " characters";
}

// A rule's range in words: "33 to 55".
std::string RangeOf(const NumberRule& rule) {
  return std::to_string(rule.lowest) + " to " + std::to_string(rule.highest);
}

// Worded to follow "is not" in a complaint and "TYPE" in a refusal, hence the article in front.
std::string NumberFrom(const NumberRule& rule) {
  return "a number from " + RangeOf(rule);
}

}  // namespace

std::string_view QuestionCountInWords() {
  // The index is the count itself, so "no" stands at 0 and five questions give "five".
  constexpr std::array<std::string_view, 13> kWords = {"no",   "one",    "two",   "three", "four",
                                                       "five", "six",    "seven", "eight", "nine",
                                                       "ten",  "eleven", "twelve"};
  // The words run from 0 to 12. A thirteenth question stops the build here, before at() could
  // throw in a running program.
  static_assert(kQuestionCount < kWords.size(), "a word for the number of questions");
  return kWords.at(kQuestionCount);
}

std::optional<ShortText> Question::Accept(const ShortText& answer,
                                          LotterySettings& settings) const {
  // Judging comes first and touches nothing, so a refusal leaves `settings` as it was.
  std::optional<AcceptedAnswer> accepted = judge(answer);
  if (!accepted) return std::nullopt;
  // The judge must give the kind of value that the row's field holds, text or number; the row is
  // what pairs them.
  StoreSetting(settings, field, accepted->value);
  return std::move(accepted->shown);
}

// Built on the first call and shared by every later one. The order of the rows matters beyond the
// asking: the check of LOTTO.SET reads line i as the answer to row i, and an option is judged by
// its row's index. The optionHelp lambdas capture nothing, because only then do they convert to
// plain function pointers.
const std::array<Question, kQuestionCount>& Questions() {
  // As long as its rows: a row missing is a compile error, not a question left empty. The rows
  // are made in place, where they stay.
  static const std::array questions{
      Question{.row = kStateNameRow,
               .prompt = kStateNamePrompt,
               .label = "STATE NAME",
               .accepts = StateNameLength(),
               .option = "--state",
               .optionValue = "NAME",
               .topic = "the state's name",
               .optionHelp = [] { return "the state's name, " + StateNameLength(); },
               .optionExample = "\"new york\"",
               .field = &LotterySettings::StateName,
               .judge = JudgeStateName,
               .refusal = StateNameRefusal},
      Question{.row = kNumberCountRow,
               .prompt = kNumberCountPrompt,
               .label = "NUMBERS",
               .accepts = NumberFrom(kNumberCountRule),
               .option = "--numbers",
               .optionValue = "N",
               .topic = "how many numbers are drawn from",
               .optionHelp = [] { return "how many numbers, " + RangeOf(kNumberCountRule); },
               .optionExample = "49",
               .field = &LotterySettings::NumberCount,
               .judge = JudgeNumber<kNumberCountRule>,
               .refusal = RefuseNumber<kNumberCountRule>},
      Question{.row = kPickCountRow,
               .prompt = kPickCountPrompt,
               .label = "PICKS",
               .accepts = NumberFrom(kPickCountRule),
               .option = "--picks",
               .optionValue = "N",
               .topic = "how many a ticket picks",
               .optionHelp = [] { return "how many a ticket picks, " + RangeOf(kPickCountRule); },
               .optionExample = "6",
               .field = &LotterySettings::PickCount,
               .judge = JudgeNumber<kPickCountRule>,
               .refusal = RefuseNumber<kPickCountRule>},
      Question{.row = kBonusRow,
               .prompt = kBonusPrompt,
               .label = "BONUS NUMBER",
               .accepts = std::string(kYesNoAccepts),
               .option = "--bonus",
               .optionValue = "Y|N",
               .topic = "whether a bonus number is drawn",
               .optionHelp = [] { return std::string("whether a bonus number is drawn"); },
               .optionExample = "yes",
               .field = &LotterySettings::BonusDrawn,
               .judge = JudgeYesNo,
               .refusal = YesNoRefusal},
      Question{
          .row = kMinimumHitsRow,
          .prompt = kMinimumHitsPrompt,
          .label = "MINIMUM HITS",
          .accepts = NumberFrom(kMinimumHitsRule),
          .option = "--hits",
          .optionValue = "N",
          .topic = "how many hits make a win",
          .optionHelp = [] { return "how many hits make a win, " + RangeOf(kMinimumHitsRule); },
          .optionExample = "3",
          .field = &LotterySettings::MinimumHits,
          .judge = JudgeNumber<kMinimumHitsRule>,
          .refusal = RefuseNumber<kMinimumHitsRule>}};
  // The array takes its length from the rows written above, so a field added to the record without
  // a row is caught here.
  static_assert(std::tuple_size_v<decltype(questions)> == kQuestionCount,
                "a question for every field of the record");
  return questions;
}

}  // namespace form
