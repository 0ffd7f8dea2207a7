// The five questions of the setup form as one table, a row for each: where it stands, its
// prompt, the answer's short name, what it accepts in a few words, the option that answers it on
// the command line, the field of the settings record it stores into (and so its line of
// LOTTO.SET), its rule and what the plain dialogue says when the rule refuses an answer. The
// form, the plain dialogue and the command line all read this table, so they cannot drift apart;
// another question is another row here and another field of the record.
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

// The questions in the order they are asked: the state name, the number count, the pick count,
// the bonus number and the minimum hits.
[[nodiscard]] const std::array<Question, kQuestionCount>& Questions();

// What a yes/no question accepts: the bonus question and the confirmation.
inline constexpr std::string_view kYesNoAccepts = "Y or N";

}  // namespace form
