// The questions of the setup form as one table, a row for each: where it stands, its prompt,
// the answer's short name, what it accepts in a few words, the option that answers it on the
// command line and how the usage shows that option, the field of the settings record it stores
// into (and so its line of LOTTO.SET), its rule and what the plain dialogue says when the rule
// refuses an answer. The form, the plain dialogue, the command line and its usage text all read
// this table, so they cannot drift apart; another question is another row here, another field
// of the record, its rule and its place on the form.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "datafiles/LotterySettings.h"
#include "text/ShortText.h"

namespace form {

// An answer a question's rule accepts: the value its field takes and what the form shows for it.
struct AcceptedAnswer {
  SettingsValue value;
  ShortText shown;
};

struct Question {
  int row;
  std::string_view prompt;
  // The answer's name where the plain dialogue repeats the answers: "STATE NAME".
  std::string_view label;
  // What the question accepts, short enough for one line: "4 to 16 characters".
  std::string accepts;
  // The command-line option that gives this answer instead: "--state".
  std::string_view option;
  // The usage's name for the option's value: "NAME".
  std::string_view optionValue;
  // What the question asks for, as the usage's opening paragraph lists it: "the state's name".
  std::string_view topic;
  // What the usage says of the option: "the state's name, 4 to 16 characters". Made when the
  // usage is, its one reader, so that the table allocates no more than the form needs.
  std::string (*optionHelp)();
  // The value of the usage's example of the option: "\"new york\"".
  std::string_view optionExample;
  // Where an accepted answer is stored.
  SettingsField field;
  // The rule, for an answer that is already normalised: what it makes of the answer, or nothing
  // when it refuses it.
  std::optional<AcceptedAnswer> (*judge)(const ShortText& answer);
  // The plain dialogue's refusal of an answer (normalised) that the rule refuses
  // (PlainRefusals.h).
  std::string (*refusal)(const ShortText& answer);

  // Judges `answer` and, when accepted, stores it into the field of `settings` and gives what the
  // form shows for it; when refused, gives nothing and stores nothing.
  std::optional<ShortText> Accept(const ShortText& answer, LotterySettings& settings) const;
};

// A question for every field of the record.
inline constexpr std::size_t kQuestionCount = kSettingsFileFields.size();

// The questions in the order they are asked.
[[nodiscard]] const std::array<Question, kQuestionCount>& Questions();

// How many questions there are, in words, for the texts that speak of every answer: "five".
[[nodiscard]] std::string_view QuestionCountInWords();

}  // namespace form
