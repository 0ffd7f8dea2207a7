// The form's passes: the header, the five questions in order, the confirmation; then the start of
// file creation. A declined confirmation draws the form afresh; nothing is written to any file
// before a "Y".
#include "form/SetupForm.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/Colours.h"
#include "console/Console.h"
#include "datafiles/DataFiles.h"
#include "datafiles/LotterySettings.h"
#include "form/AnswerRules.h"
#include "form/FormLayout.h"
#include "form/PromptCycle.h"

namespace form {
namespace {

constexpr PromptField Question(int row, std::string_view prompt) {
  return PromptField{kQuestionColumn, row, prompt, kLightGrey, kYellow};
}

void DrawHeader() {
  SetColours(kYellow, kBlack);
  ClearScreen();
  MoveCursor(kHeaderColumn, kHeaderRow);
  SetColours(kBlack, kLightGrey);
  WriteText(ShortText(kHeader));
  SetColours(kLightGrey, kBlack);
}

void AskStateName() {
  const PromptField field = Question(kStateNameRow, kStateNamePrompt);
  for (;;) {
    gLotterySettings.StateName = ReadAnswer(field);
    if (IsStateName(gLotterySettings.StateName)) {
      ShowAccepted(gLotterySettings.StateName);
      return;
    }
    RefuseAnswer();
  }
}

std::int16_t AskNumber(int row, std::string_view prompt, const NumberRule& rule) {
  const PromptField field = Question(row, prompt);
  for (;;) {
    const ShortText answer = ReadAnswer(field);
    if (const std::optional<std::int16_t> value = NumberAnswer(answer, rule)) {
      ShowAccepted(answer);
      return *value;
    }
    RefuseAnswer();
  }
}

// Asks until the answer starts with Y or N, shows it as "Yes" or "No " and gives the letter.
ShortText AskYesNo(const PromptField& field) {
  for (;;) {
    if (const std::optional<ShortText> letter = YesNoLetter(ReadAnswer(field))) {
      ShowAccepted(YesNoDisplay(*letter));
      return *letter;
    }
    RefuseAnswer();
  }
}

void AskQuestions() {
  AskStateName();
  gLotterySettings.NumberCount = AskNumber(kNumberCountRow, kNumberCountPrompt, kNumberCountRule);
  gLotterySettings.PickCount = AskNumber(kPickCountRow, kPickCountPrompt, kPickCountRule);
  gLotterySettings.BonusDrawn = AskYesNo(Question(kBonusRow, kBonusPrompt));
  gLotterySettings.MinimumHits = AskNumber(kMinimumHitsRow, kMinimumHitsPrompt, kMinimumHitsRule);
}

bool Confirmed() {
  constexpr PromptField kConfirmation{kConfirmColumn, kConfirmRow, kConfirmPrompt, kLightCyan,
                                      kLightGrey};
  return AskYesNo(kConfirmation) == ShortText("Y");
}

}  // namespace
}  // namespace form

void RunSetupForm() {
  using namespace form;
  do {
    // A new pass keeps nothing of a declined one.
    gLotterySettings = LotterySettings{};
    DrawHeader();
    AskQuestions();
  } while (!Confirmed());
  MoveCursor(kCreatingColumn, kCreatingRow);
  SetColours(kWhite, kBlack);
  WriteText(ShortText(kCreatingFiles));
  // The console shows what was written only when it next waits; the files come first, so the
  // line would otherwise reach the screen only if writing them fails.
  if (ConsoleBackend* console = BoundConsole()) console->Flush();
  CreateDataFiles();
}
