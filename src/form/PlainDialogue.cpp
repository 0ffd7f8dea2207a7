// The plain dialogue: each line is taken as typed into the form (TypedText), cleaned up with
// Normalise and judged by the question table, exactly as the form does with what it reads. A
// line that typing could not give is refused like any other bad answer, with its own refusal.
#include "form/PlainDialogue.h"

#include <array>
#include <functional>
#include <variant>

#include "console/TypedText.h"
#include "datafiles/DataFiles.h"
#include "datafiles/LotterySettings.h"
#include "form/AnswerRules.h"
#include "form/FormLayout.h"
#include "form/PlainRefusals.h"
#include "form/Questions.h"
#include "text/TextHelpers.h"

namespace form {
namespace {

constexpr std::string_view kLineEnd = "\n";
constexpr std::string_view kBell = "\a";
// Before the answers are repeated, so that they do not sound like the questions again.
constexpr std::string_view kAnswersHeading = "YOUR ANSWERS:";
// Between an answer's short name and the answer in the repeat.
constexpr std::string_view kLabelEnd = ": ";
// After the files are written: the run did what it was asked.
constexpr std::string_view kFilesWritten = "THE DATA FILES ARE WRITTEN.";

void WriteLine(LineChannel& lines, std::string_view text) {
  lines.Write(std::string(text).append(kLineEnd));
}

// What one question needs to be asked: its prompt, what it accepts in a few words, its rule
// (what it makes of an answer, or nothing) and its refusal of an answer the rule refuses.
struct Asking {
  std::string_view prompt;
  std::string_view accepts;
  std::function<std::optional<ShortText>(const ShortText&)> accept;
  std::string (*refusal)(const ShortText& answer);
};

// Asks until the rule takes the answer, and gives what it made of it; nothing when the input
// ends first (the prompt's line is ended then).
std::optional<ShortText> Ask(LineChannel& lines, const Asking& asking) {
  for (;;) {
    lines.Write(asking.prompt);
    const std::optional<std::string> line = lines.ReadLine();
    if (!line) {
      lines.Write(kLineEnd);
      return std::nullopt;
    }
    const std::variant<ShortText, UntypedText> typed = TypedText(*line);
    std::string refusal;
    if (const ShortText* text = std::get_if<ShortText>(&typed)) {
      const ShortText answer = Normalise(*text);
      if (std::optional<ShortText> taken = asking.accept(answer)) return taken;
      refusal = asking.refusal(answer);
    } else {
      refusal = UntypedRefusal(*line, std::get<UntypedText>(typed), asking.accepts);
    }
    WriteLine(lines, std::string(kBell).append(refusal));
  }
}

enum class Outcome { kConfirmed, kDeclined, kEnded };

// One pass: the header, the questions, the answers repeated and the confirmation.
Outcome AskOnce(LineChannel& lines) {
  WriteLine(lines, ShownText(TrimTrailing(TrimLeading(ShortText(kHeader)))));
  std::array<ShortText, kQuestionCount> shown;
  for (std::size_t i = 0; i < kQuestionCount; ++i) {
    const Question& question = Questions()[i];
    const std::optional<ShortText> taken = Ask(
        lines, {question.prompt, question.accepts,
                [&](const ShortText& answer) { return question.Accept(answer, gLotterySettings); },
                question.refusal});
    if (!taken) return Outcome::kEnded;
    shown[i] = *taken;
  }
  // Each answer under its short name, not behind its whole question again: heard, the repeat
  // is the answers alone. What the form shows is cut of the blanks that keep its columns.
  lines.Write(kLineEnd);
  WriteLine(lines, kAnswersHeading);
  for (std::size_t i = 0; i < kQuestionCount; ++i) {
    WriteLine(lines, std::string(Questions()[i].label)
                         .append(kLabelEnd)
                         .append(ShownText(TrimTrailing(shown[i]))));
  }
  const std::optional<ShortText> letter =
      Ask(lines, {kConfirmPrompt, kYesNoAccepts,
                  [](const ShortText& answer) { return YesNoLetter(answer); }, YesNoRefusal});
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
