// Judging an answer given as an option: typed, normalised, then the question's own rule.
#include "run/AnswerOptions.h"

#include <variant>

#include "console/LineEditor.h"
#include "console/TypedText.h"
#include "text/ShownValue.h"
#include "text/TextHelpers.h"

std::optional<std::string> AcceptAnswerOption(std::size_t question, std::string_view value,
                                              LotterySettings& settings) {
  // An index past the last question makes at() throw std::out_of_range.
  const form::Question& asked = form::Questions().at(question);
  const std::string option = std::string(asked.option) + ": " + QuotedValue(value);
  const std::variant<ShortText, UntypedText> typed = TypedText(value);
  if (const UntypedText* untyped = std::get_if<UntypedText>(&typed)) {
    if (*untyped == UntypedText::kTooLong) {
      return option + " is longer than " + std::to_string(LineEditor::kMaxCharacters) +
             " characters";
    }
    // UntypedCharacter names the character in the way; the fallback words serve when it finds no
    // single one to name.
    return option + ": " + UntypedCharacter(value).value_or("cannot be typed as it is");
  }
  // An empty result means success here, the opposite of Accept, where it means refusal. Accept has
  // already stored the answer by then.
  if (asked.Accept(Normalise(std::get<ShortText>(typed)), settings)) return std::nullopt;
  return option + " is not " + asked.accepts;
}
