// The five answers given on the command line (--state, --numbers, --picks, --bonus, --hits,
// each named in its question's row) instead of being typed into the form. Each value is taken as if
// typed into the form's line input, cleaned up with Normalise and judged by the form's own question
// table, so an option is accepted exactly when the same text typed at the question would be; a
// refusal names the option and what it accepts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "datafiles/LotterySettings.h"
#include "form/Questions.h"

// Judges `value` as the answer to question `question` (an index into form::Questions()) and,
// when accepted, stores it in `settings`. Nothing when accepted; otherwise the complaint, such
// as `--numbers: "56" is not a number from 33 to 55`.
[[nodiscard]] std::optional<std::string> AcceptAnswerOption(std::size_t question,
                                                            std::string_view value,
                                                            LotterySettings& settings);

// `value` for a message: as it is when it holds only characters that can be typed into an
// answer, otherwise with every byte outside printable ASCII written as \xNN, so that no message
// carries a control character to the terminal. A value longer than a message line can show is
// cut, at a character's start, and ends in "..." to say so.
[[nodiscard]] std::string PrintableValue(std::string_view value);
// The same in double quotes.
[[nodiscard]] std::string QuotedValue(std::string_view value);
