// The form's passes: the header, the questions in order, the confirmation; then the start of
// file creation. A declined confirmation draws the form afresh; nothing is written to any file
// before a "Y".
#include "form/SetupForm.h"

#include <optional>
#include <string_view>

#include "console/ColourAndBell.h"
#include "console/Console.h"
#include "console/PortableConsole.h"
#include "datafiles/DataFiles.h"
#include "datafiles/LotterySettings.h"
#include "form/AnswerRules.h"
#include "form/FormLayout.h"
#include "form/PromptCycle.h"
#include "form/Questions.h"

namespace form {
namespace {

constexpr PromptField QuestionField(int row, std::string_view prompt) {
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

// Asks `question` until its rule accepts the answer, which it then shows and stores.
void Ask(const Question& question) {
  const PromptField field = QuestionField(question.row, question.prompt);
  for (;;) {
    if (const std::optional<ShortText> shown =
            question.Accept(ReadAnswer(field), gLotterySettings)) {
      ShowAccepted(*shown);
      return;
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
    for (const Question& question : Questions()) Ask(question);
  } while (!Confirmed());
  MoveCursor(kCreatingColumn, kCreatingRow);
  SetColours(kWhite, kBlack);
  WriteText(ShortText(kCreatingFiles));
  // The console shows what was written only when it next waits; the files come first, so the
  // line would otherwise reach the screen only if writing them fails.
  if (PortableConsole* console = BoundConsole()) console->Flush();
  CreateDataFiles(gLotterySettings);
}
