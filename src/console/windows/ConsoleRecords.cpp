// Records to events, in order.
#include "console/windows/ConsoleRecords.h"

#include "console/windows/KeyEvents.h"

// Keys gather over as many records as it takes. Records for A, B, a resize and C give three events
// in three calls: the keys A and B, the resize, the key C.
std::optional<ConsoleEvent> TakeConsoleEvent(std::deque<INPUT_RECORD>& records) {
  ConsoleEvent typed{ConsoleEvent::Kind::kKeys, {}, {}};
  while (!records.empty()) {
    if (records.front().EventType == WINDOW_BUFFER_SIZE_EVENT) {
      if (!typed.keys.empty()) return typed;
      records.pop_front();
      return ConsoleEvent{ConsoleEvent::Kind::kResized, {}, {}};
    }
    if (records.front().EventType == KEY_EVENT) {
      // May add no key, as for Shift alone or most key releases; the loop then simply goes on.
      TranslateKeyEvent(records.front().Event.KeyEvent, typed.keys);
    }
    records.pop_front();
  }
  if (!typed.keys.empty()) return typed;
  return std::nullopt;
}

// Looks at the front record only, so keys waiting before a window event are not passed over.
bool TakeWindowRecord(std::deque<INPUT_RECORD>& records) {
  if (records.empty() || records.front().EventType != WINDOW_BUFFER_SIZE_EVENT) return false;
  records.pop_front();
  return true;
}
