// The modes the form runs the console in, from those it had: key events without processing,
// line editing or echo, window events on, mouse events and escape-sequence input off, processed
// output on; everything else as the user had it.
#include <gtest/gtest.h>
#include <windows.h>

#include "console/windows/ConsoleModes.h"

namespace {

constexpr DWORD kVirtualTerminalInput = 0x0200;
constexpr DWORD kVirtualTerminalProcessing = 0x0004;

TEST(FormInputMode, KeysArriveAsKeyEventsAndNothingElseOfTheUsersChanges) {
  const struct {
    DWORD original;
    DWORD form;
    const char* why;
  } cases[] = {
      {0x1F7, 0x1E8, "wine's default: quick edit, insert and the extended flags stay"},
      {ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT, ENABLE_WINDOW_INPUT,
       "a plain cooked console"},
      {kVirtualTerminalInput | ENABLE_WINDOW_INPUT, ENABLE_WINDOW_INPUT,
       "escape-sequence input would turn Esc and the arrows into characters"},
      {ENABLE_MOUSE_INPUT, ENABLE_WINDOW_INPUT, "mouse events are of no use to the form"},
      {0, ENABLE_WINDOW_INPUT, "a raw console gets window events"},
  };
  for (const auto& [original, form, why] : cases) {
    SCOPED_TRACE(why);
    EXPECT_EQ(FormInputMode(original), form);
  }
}

TEST(FormOutputMode, TheBellSoundsAndTheRestStaysTheUsers) {
  EXPECT_EQ(FormOutputMode(0), static_cast<DWORD>(ENABLE_PROCESSED_OUTPUT));
  const DWORD terminal =
      ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT | kVirtualTerminalProcessing;
  EXPECT_EQ(FormOutputMode(terminal), terminal);
}

TEST(StartAttributes, AreLightGreyOnBlackBeforeAnyConsoleWasSeen) {
  EXPECT_EQ(StartAttributes(), FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE);
  // Restoring what was never changed does nothing, and may be asked for at any time.
  LeaveFormMode();
  LeaveFormMode();
}

}  // namespace
