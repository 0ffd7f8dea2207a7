// The prompt cycle on the bound console.
#include "form/PromptCycle.h"

#include "console/ColourAndBell.h"
#include "console/Console.h"
#include "form/FormLayout.h"
#include "text/TextHelpers.h"

namespace form {

ShortText ReadAnswer(const PromptField& field) {
  MoveCursor(field.column, field.row);
  SetColours(field.promptColour, kBlack);
  // Wipes whatever an earlier, refused answer left on the row.
  WriteText(RepeatChar(kWipeLength, kBlankCode));
  MoveCursor(field.column, field.row);
  WriteText(ShortText(field.prompt));
  SetColours(field.answerColour, kBlack);
  ShortText answer = Normalise(ReadLine());
  // Enter has taken the cursor to the next row; the verdict is shown where the answer began.
  MoveCursor(field.column + static_cast<int>(field.prompt.size()), field.row);
  return answer;
}

void ShowAccepted(const ShortText& display) {
  WriteText(display);
  WriteText(RepeatChar(kTrailLength, kBlankCode));
  WriteLineEnd();
}

void RefuseAnswer() {
  Beep();
}

}  // namespace form
