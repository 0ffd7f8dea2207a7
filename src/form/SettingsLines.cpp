// A settings line is typed back into the form: its PC characters shown as the terminal shows
// them, then typed as the keyboard types them, which drops what the form never takes.
#include "form/SettingsLines.h"

#include <variant>

#include "console/TypedText.h"
#include "datafiles/LotterySettings.h"
#include "text/TextHelpers.h"

namespace form {

JudgedLine JudgeSettingsLine(const Question& question, std::string_view line) {
  JudgedLine judged;
  const ShortText text(line);
  const std::variant<ShortText, UntypedText> typed = TypedText(ShownText(text));
  if (text.Length() != line.size() || !std::holds_alternative<ShortText>(typed) ||
      std::get<ShortText>(typed) != text) {
    judged.verdict = LineVerdict::kUntypeable;
    return judged;
  }
  const ShortText answer = Normalise(text);
  judged.accepted = question.judge(answer);
  if (!judged.accepted) {
    judged.verdict = LineVerdict::kRefused;
    return judged;
  }
  LotterySettings stored{};
  StoreSetting(stored, question.field, judged.accepted->value);
  judged.stored = ShortText(SettingText(stored, question.field));
  judged.verdict = judged.stored.View() == line ? LineVerdict::kValid : LineVerdict::kNotAsStored;
  return judged;
}

}  // namespace form
