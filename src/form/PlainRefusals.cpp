// The refusals' words. Each is made when a refusal is said, not before the program runs: an
// allocation that fails there has no one to answer it.
#include "form/PlainRefusals.h"

#include <cstddef>
#include <optional>
#include <variant>

#include "console/LineEditor.h"
#include "console/TypedText.h"
#include "text/TextHelpers.h"

namespace form {
namespace {

constexpr std::string_view kBlank = "THE ANSWER IS BLANK";
constexpr std::string_view kType = "; TYPE ";
constexpr std::string_view kEnd = ".";

constexpr unsigned char kTab = 0x09;
constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kFirstPrintable = 0x20;
// Ctrl and a key give the key's code less this: Ctrl-A is 1.
constexpr unsigned char kCtrlOffset = 0x40;

std::string Upper(std::string_view text) {
  return UpperText(ShortText(text)).Str();
}

// An answer or a character in double quotes, in the characters it was typed in.
std::string Quoted(std::string_view shown) {
  // Appended piece by piece: a literal in front of a temporary trips a false -Wrestrict in GCC 12.
  std::string quoted = "\"";
  quoted.append(shown).append("\"");
  return quoted;
}

std::string Quoted(const ShortText& answer) {
  return Quoted(ShownText(answer));
}

std::string Range(int lowest, int highest) {
  return std::to_string(lowest) + " TO " + std::to_string(highest);
}

// A control code that typing cannot give, said as the user knows it: by its key, where it has
// one (DEL and the C1 codes have none).
std::string NameControl(std::string_view character) {
  const auto first = static_cast<unsigned char>(character.front());
  if (character.size() == 1 && first == kTab) return "THE ANSWER HOLDS A TAB";
  if (character.size() == 1 && first == kEscape) {
    // What arrow and function keys send, which a line read by the terminal keeps.
    return "THE ANSWER HOLDS AN ESCAPE CODE (AN ARROW, FUNCTION OR ESC KEY)";
  }
  if (character.size() == 1 && first < kFirstPrintable) {
    return std::string("THE ANSWER HOLDS CTRL-") + static_cast<char>(first + kCtrlOffset);
  }
  return "THE ANSWER HOLDS A CONTROL CODE";
}

// What is wrong with a line that typing cannot give: its first character that typing cannot give.
std::string NameUntypable(std::string_view line) {
  const std::optional<UntypableCharacter> found = FirstUntypable(line);
  // Each character could be typed alone, but not all of them in a row.
  if (!found) return "THE ANSWER HOLDS KEYS THAT TYPE NO CHARACTER";
  switch (found->kind) {
    case UntypableCharacter::Kind::kNotText:
      return "THE ANSWER HOLDS A BYTE THAT IS NO CHARACTER";
    case UntypableCharacter::Kind::kControl:
      return NameControl(found->character);
    case UntypableCharacter::Kind::kNotPc:
      break;
  }
  return Quoted(found->character).append(" IS NOT A CHARACTER OF THE PC CHARACTER SET");
}

}  // namespace

std::string StateNameRefusal(const ShortText& answer) {
  std::string refusal(kNotTaken);
  const std::string range = Range(kStateNameShortest, kStateNameLongest);
  if (answer.Empty()) {
    refusal.append(kBlank).append(kType).append(range).append(" CHARACTERS");
  } else {
    refusal.append(Quoted(answer))
        .append(" HAS ")
        .append(std::to_string(answer.Length()))
        .append(answer.Length() == 1 ? " CHARACTER" : " CHARACTERS")
        .append(kType)
        .append(range);
  }
  return refusal.append(kEnd);
}

std::string NumberRefusal(const ShortText& answer, const NumberRule& rule) {
  std::string refusal(kNotTaken);
  const std::string range = Range(rule.lowest, rule.highest);
  // Given a refused answer, there is a fault.
  const NumberFault fault = NumberFaultOf(answer, rule).value_or(NumberFault::kOutOfRange);
  switch (fault) {
    case NumberFault::kBlank:
      refusal.append(kBlank);
      break;
    case NumberFault::kSign:
      refusal.append(Quoted(answer)).append(" HAS A SIGN");
      break;
    case NumberFault::kNotDigits:
      refusal.append(Quoted(answer)).append(" IS NOT A NUMBER");
      break;
    case NumberFault::kLeadingZero:
      refusal.append(Quoted(answer)).append(" HAS A LEADING ZERO");
      break;
    case NumberFault::kOutOfRange:
      // The range is the whole of what is wrong: nothing else to type.
      return refusal.append(answer.View()).append(" IS NOT FROM ").append(range).append(kEnd);
  }
  return refusal.append(kType).append("A NUMBER FROM ").append(range).append(kEnd);
}

std::string YesNoRefusal(const ShortText& answer) {
  std::string refusal(kNotTaken);
  if (answer.Empty()) refusal.append(kBlank).append("; ");
  return refusal.append("TYPE ").append(Upper(kYesNoAccepts)).append(kEnd);
}

std::string UntypedRefusal(std::string_view line, UntypedText why, std::string_view accepts) {
  std::string refusal(kNotTaken);
  if (why == UntypedText::kTooLong) {
    refusal.append("THE ANSWER HAS MORE THAN ")
        .append(std::to_string(LineEditor::kMaxCharacters))
        .append(" CHARACTERS");
  } else {
    refusal.append(NameUntypable(line));
  }
  return refusal.append(kType).append(Upper(accepts)).append(kEnd);
}

}  // namespace form
