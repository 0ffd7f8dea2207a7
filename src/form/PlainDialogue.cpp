// The plain dialogue: each line is taken as typed into the form (TypedText), cleaned up with
// Normalise and judged by the question table, exactly as the form does with what it reads. A
// line that typing could not give is refused like any other bad answer, with its own reason.
#include "form/PlainDialogue.h"

#include <array>
#include <functional>
#include <variant>

#include "console/LineEditor.h"
#include "console/TypedText.h"
#include "datafiles/DataFiles.h"
#include "datafiles/LotterySettings.h"
#include "form/AnswerRules.h"
#include "form/FormLayout.h"
#include "form/Questions.h"
#include "text/TextHelpers.h"

namespace form {
namespace {

constexpr std::string_view kLineEnd = "\n";
constexpr std::string_view kBell = "\a";
constexpr std::string_view kNotPrintable = "printable PC characters only";
// Before the answers are repeated, so that they do not sound like the questions again.
constexpr std::string_view kAnswersHeading = "YOUR ANSWERS:";
// After the files are written: the run did what it was asked.
constexpr std::string_view kFilesWritten = "THE DATA FILES ARE WRITTEN.";
// Made when first asked for, not before the program runs: an allocation that fails there has no
// one to answer it.
const std::string& TooLong() {
  static const std::string text =
      "at most " + std::to_string(LineEditor::kMaxCharacters) + " characters";
  return text;
}

void WriteLine(LineChannel& lines, std::string_view text) {
  lines.Write(std::string(text).append(kLineEnd));
}

// The normalised answer on `line`, or why no question can take it.
std::variant<ShortText, std::string_view> AnswerOn(const std::string& line) {
  const std::variant<ShortText, UntypedText> typed = TypedText(line);
  if (const ShortText* text = std::get_if<ShortText>(&typed)) return Normalise(*text);
  if (std::get<UntypedText>(typed) == UntypedText::kTooLong) return TooLong();
  return kNotPrintable;
}

// Asks `prompt` until `accept` takes the answer, and gives what it made of it; nothing when the
// input ends first (the prompt's line is ended then).
// With `number`, a refusal for the answer's form rather than its range says what is wrong.
std::optional<ShortText> Ask(
    LineChannel& lines, std::string_view prompt, std::string_view accepts, bool number,
    const std::function<std::optional<ShortText>(const ShortText&)>& accept) {
  for (;;) {
    lines.Write(prompt);
    const std::optional<std::string> line = lines.ReadLine();
    if (!line) {
      lines.Write(kLineEnd);
      return std::nullopt;
    }
    const std::variant<ShortText, std::string_view> answer = AnswerOn(*line);
    std::string reason(accepts);
    if (const ShortText* text = std::get_if<ShortText>(&answer)) {
      if (std::optional<ShortText> taken = accept(*text)) return taken;
      if (const std::optional<std::string_view> fault =
              number ? NumberFault(*text) : std::nullopt) {
        reason = std::string(*fault).append(": ").append(accepts);
      }
    } else {
      reason = std::get<std::string_view>(answer);
    }
    WriteLine(lines, std::string(kBell).append(reason));
  }
}

enum class Outcome { kConfirmed, kDeclined, kEnded };

// One pass: the header, the five questions, the answers repeated and the confirmation.
Outcome AskOnce(LineChannel& lines) {
  WriteLine(lines, ShownText(TrimTrailing(TrimLeading(ShortText(kHeader)))));
  std::array<ShortText, kQuestionCount> shown;
  for (std::size_t i = 0; i < kQuestionCount; ++i) {
    const Question& question = Questions()[i];
    const std::optional<ShortText> taken =
        Ask(lines, question.prompt, question.accepts, question.number,
            [&](const ShortText& answer) { return question.Accept(answer, gLotterySettings); });
    if (!taken) return Outcome::kEnded;
    shown[i] = *taken;
  }
  lines.Write(kLineEnd);
  WriteLine(lines, kAnswersHeading);
  for (std::size_t i = 0; i < kQuestionCount; ++i) {
    WriteLine(lines, std::string(Questions()[i].prompt) + ShownText(shown[i]));
  }
  const std::optional<ShortText> letter =
      Ask(lines, kConfirmPrompt, kYesNoAccepts, false,
          [](const ShortText& answer) { return YesNoLetter(answer); });
  if (!letter) return Outcome::kEnded;
  return *letter == ShortText("Y") ? Outcome::kConfirmed : Outcome::kDeclined;
}

}  // namespace
}  // namespace form

bool RunPlainDialogue(form::LineChannel& lines) {
  using namespace form;
  Outcome outcome = Outcome::kEnded;
  for (bool first = true; first || outcome == Outcome::kDeclined; first = false) {
    // A new pass keeps nothing of a declined one, and is set off from it by an empty line.
    gLotterySettings = LotterySettings{};
    if (!first) lines.Write(kLineEnd);
    outcome = AskOnce(lines);
  }
  if (outcome == Outcome::kEnded) return false;
  WriteLine(lines, kCreatingFiles);
  CreateDataFiles(gLotterySettings);
  WriteLine(lines, kFilesWritten);
  return true;
}
