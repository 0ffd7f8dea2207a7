// Standard input read in the console's own line mode, for the plain dialogue: whole lines with
// the console's line editing (and its history), Enter ending a line, Ctrl-C a control event.
// Only the modes the dialogue depends on (line input, processed input) are switched on when they
// are off, and the console's modes are restored exactly; echo is left as it is. Input that is
// not a console (a pipe, a file, NUL) is left alone.
//
// As with the form's modes, the change is recorded before it is made, so a control handler on
// its own thread always finds what it has to undo.
#pragma once

#include <windows.h>

// For as long as it lives: `input` in line mode when it is a console.
class ConsoleLineModeScope {
 public:
  explicit ConsoleLineModeScope(HANDLE input) noexcept;
  ConsoleLineModeScope(const ConsoleLineModeScope&) = delete;
  ConsoleLineModeScope& operator=(const ConsoleLineModeScope&) = delete;
  ~ConsoleLineModeScope();

  // True when `input` is a console.
  [[nodiscard]] bool Console() const noexcept { return console_; }

 private:
  bool console_ = false;
};

// The input mode from the one the console had.
[[nodiscard]] DWORD LineInputMode(DWORD original) noexcept;

// Restores the console's input mode if it was changed. Safe to call twice and from any
// thread.
void RestoreConsoleInputMode() noexcept;
