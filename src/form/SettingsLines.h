// The lines of LOTTO.SET judged by the form's own rules, for a check of a data directory: a line
// is valid when it is exactly what the form stores for an answer it accepts, so that the check
// and the form can never disagree about a settings file.
#pragma once

#include <optional>
#include <string_view>

#include "form/Questions.h"
#include "text/ShortText.h"

namespace form {

enum class LineVerdict {
  kValid,
  kUntypeable,   // holds a character the form's line input never takes (a control character)
  kRefused,      // the question's rule refuses it
  kNotAsStored,  // the rule takes it, but the form stores it otherwise (lower case, "YES")
};

struct JudgedLine {
  LineVerdict verdict = LineVerdict::kRefused;
  // kValid and kNotAsStored: what the form makes of the answer.
  std::optional<AcceptedAnswer> accepted;
  // kNotAsStored: the line the form would have written for it ("NEW YORK" for "new york").
  ShortText stored;
};

// Judges `line`, a line of LOTTO.SET in the PC character set and without its line end, as
// `question`'s answer: typed, normalised and judged as the form does, then held against the line
// the form writes for what it accepted.
[[nodiscard]] JudgedLine JudgeSettingsLine(const Question& question, std::string_view line);

}  // namespace form
