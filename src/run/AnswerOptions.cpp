// Judging an answer given as an option: typed, normalised, then the question's own rule.
#include "run/AnswerOptions.h"

#include <cstdio>
#include <utility>
#include <variant>

#include "console/LineEditor.h"
#include "console/TypedText.h"
#include "text/TextHelpers.h"

std::optional<std::string> AcceptAnswerOption(std::size_t question, std::string_view value,
                                              LotterySettings& settings) {
  const form::Question& asked = form::Questions().at(question);
  const std::string option = std::string(asked.option) + ": " + QuotedValue(value);
  const std::variant<ShortText, UntypedText> typed = TypedText(value);
  if (const UntypedText* untyped = std::get_if<UntypedText>(&typed)) {
    if (*untyped == UntypedText::kTooLong) {
      return option + " is longer than " + std::to_string(LineEditor::kMaxCharacters) +
             " characters";
    }
    return option + " holds a character that is not a printable PC character";
  }
  if (asked.Accept(Normalise(std::get<ShortText>(typed)), settings)) return std::nullopt;
  return option + " is not " + asked.accepts;
}

namespace {

// The longest value a message shows, in bytes of what it shows; a longer one is cut, and the
// mark says so.
constexpr std::size_t kMaxShownValue = 60;
constexpr std::string_view kCutMark = "...";

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// `shown` cut at a character's start so that it fits, with the mark.
std::string CutToShow(std::string shown) {
  if (shown.size() <= kMaxShownValue) return shown;
  std::size_t cut = kMaxShownValue - kCutMark.size();
  while (cut > 0 && IsContinuationByte(shown[cut])) --cut;
  shown.resize(cut);
  shown += kCutMark;
  return shown;
}

}  // namespace

std::string PrintableValue(std::string_view value) {
  const std::variant<ShortText, UntypedText> typed = TypedText(value);
  const UntypedText* untyped = std::get_if<UntypedText>(&typed);
  // Too long is too long only once every character is known to be printable.
  if (untyped == nullptr || *untyped == UntypedText::kTooLong) return CutToShow(std::string(value));
  // Each byte shows as itself or as a whole escape, and a cut comes between two of them: half an
  // escape would show a different byte.
  std::string printable;
  std::size_t fitting = 0;  // how much of `printable` fits before the mark
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      printable += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      printable += escaped;
    }
    if (printable.size() <= kMaxShownValue - kCutMark.size()) fitting = printable.size();
  }
  if (printable.size() <= kMaxShownValue) return printable;
  printable.resize(fitting);
  printable += kCutMark;
  return printable;
}

std::string QuotedValue(std::string_view value) {
  // Appended piece by piece: a literal in front of a temporary trips a false -Wrestrict in GCC 12.
  std::string quoted = "\"";
  quoted += PrintableValue(value);
  quoted += '"';
  return quoted;
}
