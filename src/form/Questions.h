// The five questions of the setup form as data: where each stands, its prompt, what it accepts
// in a few words and how an accepted answer is stored and shown. The form, the plain dialogue
// and the answers given on the command line all judge answers here, so they cannot drift apart.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "datafiles/LotterySettings.h"
#include "text/ShortText.h"

namespace form {

struct Question {
  int row;
  std::string_view prompt;
  // What the question accepts, short enough for one line: "4 to 16 characters".
  std::string accepts;
  // For an answer that is already normalised: stores it into `settings` and gives what the form
  // shows for it, or gives nothing (and stores nothing) when the question's rule refuses it.
  std::optional<ShortText> (*accept)(const ShortText& answer, LotterySettings& settings);
  // The answer is a number: a refusal can say what is wrong with its form (NumberFault).
  bool number = false;
};

inline constexpr std::size_t kQuestionCount = 5;

// The questions in the order they are asked: the state name, the number count, the pick count,
// the bonus number and the minimum hits.
[[nodiscard]] const std::array<Question, kQuestionCount>& Questions();

// What a yes/no question accepts: the bonus question and the confirmation.
inline constexpr std::string_view kYesNoAccepts = "Y or N";

}  // namespace form
