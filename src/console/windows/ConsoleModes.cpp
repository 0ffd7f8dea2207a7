// The record: plain static data written before the flag that guards it is raised.
#include "console/windows/ConsoleModes.h"

#include <atomic>

#include "console/TerminalErrors.h"
#include "system/windows/SystemMessage.h"

namespace {

// ENABLE_VIRTUAL_TERMINAL_INPUT, which older headers lack.
constexpr DWORD kVirtualTerminalInput = 0x0200;
constexpr DWORD kFormInputOff = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                ENABLE_MOUSE_INPUT | kVirtualTerminalInput;
// Stands in for the console's own attributes until they are saved, or when they cannot be read.
constexpr WORD kLightGreyOnBlack = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;

// The defaults also mark what is not known: a code page of 0 is never set again by LeaveFormMode.
struct SavedConsole {
  HANDLE input = nullptr;
  HANDLE output = nullptr;
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  UINT inputCodePage = 0;
  UINT outputCodePage = 0;
  WORD attributes = kLightGreyOnBlack;
};

// Written by Save alone, while gSavedValid is still down, and only read after that. This is why a
// handler's thread can read it without a lock.
SavedConsole gSaved;
std::atomic<bool> gSavedValid{false};
// The console may be in the form's settings: gSaved must be restored.
std::atomic<bool> gChanged{false};

// The copy names the same console, so settings made through it count for every handle. Child
// processes do not inherit it, and nothing here closes it.
HANDLE OwnCopy(HANDLE handle) {
  HANDLE copy = nullptr;
  const HANDLE process = ::GetCurrentProcess();
  if (!::DuplicateHandle(process, handle, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
    throw TerminalUnavailable(WithSystemReason("cannot keep the console", ::GetLastError()));
  }
  return copy;
}

// Fills a local record and publishes it last, so a throw on the way leaves gSavedValid down and
// the next EnterFormMode saves afresh. Both modes must be readable; the attributes and the cursor
// have fallbacks.
void Save(HANDLE input, HANDLE output) {
  SavedConsole saved;
  if (!::GetConsoleMode(input, &saved.inputMode) || !::GetConsoleMode(output, &saved.outputMode)) {
    throw TerminalUnavailable(
        WithSystemReason("cannot read the console's settings", ::GetLastError()));
  }
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  if (::GetConsoleScreenBufferInfo(output, &buffer)) saved.attributes = buffer.wAttributes;
  if (!::GetConsoleCursorInfo(output, &saved.cursor)) saved.cursor = CONSOLE_CURSOR_INFO{25, TRUE};
  saved.inputCodePage = ::GetConsoleCP();
  saved.outputCodePage = ::GetConsoleOutputCP();
  saved.input = OwnCopy(input);
  saved.output = OwnCopy(output);
  gSaved = saved;
  gSavedValid.store(true);
}

}  // namespace

DWORD FormInputMode(DWORD original) noexcept {
  // A mode of 0x1F7 becomes 0x1E8: processed, line, echo and mouse input go, window input comes,
  // and bits such as quick edit stay as the user had them.
  return (original & ~kFormInputOff) | ENABLE_WINDOW_INPUT;
}

DWORD FormOutputMode(DWORD original) noexcept {
  return original | ENABLE_PROCESSED_OUTPUT;
}

void EnterFormMode(HANDLE input, HANDLE output) {
  // Only the first entry saves. A later one keeps that record and derives the form's modes from it
  // again, not from whatever the console has by then.
  if (!gSavedValid.load()) Save(input, output);
  // Raised before the first change, so that a control event arriving between the calls below still
  // restores the console.
  gChanged.store(true);
  if (!::SetConsoleMode(input, FormInputMode(gSaved.inputMode)) ||
      !::SetConsoleMode(output, FormOutputMode(gSaved.outputMode))) {
    const DWORD error = ::GetLastError();
    // The input mode may already be set when the output mode is refused, so the change is undone
    // before the throw.
    LeaveFormMode();
    throw TerminalUnavailable(WithSystemReason("cannot set the console's settings", error));
  }
  // Keeps the size of the user's cursor and changes only its visibility.
  CONSOLE_CURSOR_INFO shown = gSaved.cursor;
  shown.bVisible = TRUE;
  (void)::SetConsoleCursorInfo(output, &shown);
}

void LeaveFormMode() noexcept {
  // Reads and clears the flag in one step, so of two callers one restores and the other returns at
  // once, perhaps before the first has finished. A new EnterFormMode raises the flag again.
  if (!gChanged.exchange(false)) return;
  // The calls below may overwrite the thread's last error, which a caller on a failure path may
  // still want to report.
  const DWORD savedError = ::GetLastError();
  (void)::SetConsoleMode(gSaved.input, gSaved.inputMode);
  (void)::SetConsoleMode(gSaved.output, gSaved.outputMode);
  (void)::SetConsoleCursorInfo(gSaved.output, &gSaved.cursor);
  // Set again only where something changed them: setting a code page is not free on every
  // console, and most runs change neither.
  if (gSaved.inputCodePage != 0 && ::GetConsoleCP() != gSaved.inputCodePage) {
    (void)::SetConsoleCP(gSaved.inputCodePage);
  }
  if (gSaved.outputCodePage != 0 && ::GetConsoleOutputCP() != gSaved.outputCodePage) {
    (void)::SetConsoleOutputCP(gSaved.outputCodePage);
  }
  (void)::SetConsoleTextAttribute(gSaved.output, gSaved.attributes);
  ::SetLastError(savedError);
}

WORD StartAttributes() noexcept {
  // gSavedValid stays up after LeaveFormMode, so the console's own colours are still known once
  // the form's mode is left.
  return gSavedValid.load() ? gSaved.attributes : kLightGreyOnBlack;
}
