// The answers given on the command line, each by the option its question's row names (--state),
// instead of being typed into the form. Each value is taken as if typed into the form's line
// input, cleaned up with Normalise and judged by the form's own question table, so an option is
// accepted exactly when the same text typed at the question would be; a refusal names the option
// and what it accepts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "datafiles/LotterySettings.h"
#include "form/Questions.h"

// Judges `value` as the answer to question `question` (an index into form::Questions()) and,
// when accepted, stores it in `settings`. Nothing when accepted; otherwise the complaint, such
// as `--numbers: "56" is not a number from 33 to 55`, or one that names the character standing
// in the way: `--state: "€uro": "€" is not a character of the PC character set`.
[[nodiscard]] std::optional<std::string> AcceptAnswerOption(std::size_t question,
                                                            std::string_view value,
                                                            LotterySettings& settings);
