// The console's input records (ReadConsoleInputW) as the console port's events: the keys of the
// key events in order, and a window event (the screen buffer's size changed) told after the keys
// typed before it and before those typed after it. Focus, menu and mouse records are nothing.
#pragma once

#include <windows.h>

#include <deque>
#include <optional>

#include "console/ConsolePort.h"

// Takes records from the front of `records` up to the next event and gives it: the keys before a
// window event (which stays at the front, to be told next), or that window event, or the keys of
// every record when there is none. Nothing when the records hold no key and no window event; they
// are all taken then.
[[nodiscard]] std::optional<ConsoleEvent> TakeConsoleEvent(std::deque<INPUT_RECORD>& records);

// True when the front record is a window event; it is taken then.
[[nodiscard]] bool TakeWindowRecord(std::deque<INPUT_RECORD>& records);
