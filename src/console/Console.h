// The console the program runs on: a screen model, a source of keys and a bell, bound once per
// run. The procedures below are what the rest of the program calls; they act on the bound
// console, so the form runs unchanged on the platform's own console (PlatformConsole) and on a
// scripted one in tests (ScriptedConsole).
#pragma once

#include "console/Key.h"
#include "console/ScreenModel.h"
#include "console/TextAttribute.h"
#include "text/ShortText.h"

class ConsoleBackend {
 public:
  ConsoleBackend() = default;
  ConsoleBackend(const ConsoleBackend&) = delete;
  ConsoleBackend& operator=(const ConsoleBackend&) = delete;
  virtual ~ConsoleBackend() = default;

  virtual ScreenModel& Screen() = 0;
  // Shows everything written so far, then waits for the next key press.
  virtual Key NextKey() = 0;
  // Shows everything written so far, then sounds the bell. The cursor does not move.
  virtual void RingBell() = 0;
  // Shows everything written so far (the program is about to leave or to report).
  virtual void Flush() = 0;
  // Shows the screen, which the program has just cleared for good, as the console's own blank
  // window: in the console's default colours rather than the model's, the cursor at the top left,
  // so that it looks as it did before the run. Nothing of the model is shown after it.
  virtual void FlushClosingClear() = 0;
};

// Binds the console every procedure below acts on (nullptr unbinds) and forgets the line
// entered last. The backend's screen gets its bell handler here.
void BindConsole(ConsoleBackend* backend);
[[nodiscard]] ConsoleBackend* BoundConsole();

void SetAttribute(TextAttribute attribute);
[[nodiscard]] TextAttribute CurrentAttribute();
void ClearScreen();
void MoveCursor(int column, int row);
void WriteText(const ShortText& text);
void WriteLineEnd();
// One typed line, echoed in the current attribute; the line end is not part of it.
ShortText ReadLine();
