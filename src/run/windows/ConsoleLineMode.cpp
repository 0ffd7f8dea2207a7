// The line-mode undo record: the handle and its saved mode, and a flag raised before the mode is
// changed.
#include "run/windows/ConsoleLineMode.h"

#include <atomic>

namespace {

constexpr DWORD kLineModes = ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT;

HANDLE gInput = nullptr;
DWORD gSaved = 0;
// The console may be in a changed mode: gSaved must be restored.
std::atomic<bool> gChanged{false};

}  // namespace

DWORD LineInputMode(DWORD original) noexcept {
  return original | kLineModes;
}

ConsoleLineModeScope::ConsoleLineModeScope(HANDLE input) noexcept {
  DWORD mode = 0;
  if (!::GetConsoleMode(input, &mode)) return;
  console_ = true;
  if (LineInputMode(mode) == mode) return;
  gInput = input;
  gSaved = mode;
  gChanged.store(true);
  // A console that refuses the change is read as it is: the dialogue still gets its bytes.
  (void)::SetConsoleMode(input, LineInputMode(mode));
}

ConsoleLineModeScope::~ConsoleLineModeScope() {
  RestoreConsoleInputMode();
}

void RestoreConsoleInputMode() noexcept {
  if (!gChanged.exchange(false)) return;
  (void)::SetConsoleMode(gInput, gSaved);
}
