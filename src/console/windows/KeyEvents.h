// The keys of the Windows console's key events (ReadConsoleInputW), as the line editor takes
// them: the same Keys the POSIX terminal's bytes decode to.
//
// Only key presses count, each as often as its repeat count says. A key's UTF-16 character
// becomes its byte in the PC character set (a character the PC lacks is dropped); Esc is known
// by its virtual-key code, as some consoles give it no character; control characters (Backspace,
// Enter, Tab, the Ctrl letters) are their codes, and DEL (Ctrl+Backspace) is Backspace. A key
// without a character (arrows, function keys) and Alt with a key are one press without a code;
// Shift, Ctrl, Alt and the lock keys alone are nothing. AltGr (right Alt with Ctrl) types
// characters like Shift does. A character entered as Alt and digits on the numeric keypad comes
// with the release of Alt, and counts.
#pragma once

#include <windows.h>

#include <vector>

#include "console/Key.h"

void TranslateKeyEvent(const KEY_EVENT_RECORD& event, std::vector<Key>& keys);
