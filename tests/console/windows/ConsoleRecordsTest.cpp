// The console's input records as the port's events: keys in order, a window event in its place
// between the keys before and after it, and the records that mean nothing to the form.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "console/TestPrinting.h"
#include "console/windows/ConsoleRecords.h"

namespace {

// The virtual key takes the character's own value, so KeyDown('a') carries 0x61, which Windows
// uses for keypad 1 and not for the A key. The tests still expect 'a', so the character must
// decide there.
INPUT_RECORD KeyDown(WCHAR character) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = TRUE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = static_cast<WORD>(character);
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  return record;
}

INPUT_RECORD KeyUp(WCHAR character) {
  INPUT_RECORD record = KeyDown(character);
  record.Event.KeyEvent.bKeyDown = FALSE;
  return record;
}

INPUT_RECORD OfType(WORD type) {
  INPUT_RECORD record{};
  record.EventType = type;
  return record;
}

const INPUT_RECORD kResize = OfType(WINDOW_BUFFER_SIZE_EVENT);

// One key for each char up to the ending NUL, which is how a run of typed keys is compared in one
// expectation. A NUL key itself can't be written this way.
std::vector<Key> Keys(const char* typed) {
  std::vector<Key> keys;
  for (const char* c = typed; *c != '\0'; ++c) keys.push_back(Key::Code(*c));
  return keys;
}

// Every event the records make, in order.
std::vector<ConsoleEvent> EventsOf(std::deque<INPUT_RECORD> records) {
  // The queue is the caller's copy, and each call takes the records it used off its front. The
  // loop ends at the first call that gives no event, so records that mean nothing must be taken
  // off by then too.
  std::vector<ConsoleEvent> events;
  while (std::optional<ConsoleEvent> event = TakeConsoleEvent(records)) {
    events.push_back(*event);
  }
  EXPECT_TRUE(records.empty()) << "nothing is left once no event comes";
  return events;
}

TEST(TakeConsoleEvent, KeysInOrderAndTheWindowEventInItsPlace) {
  // Seven records make five events: the release of 'a' doesn't split "ab", and the last two
  // resizes stay two events.
  const std::vector<ConsoleEvent> events =
      EventsOf({KeyDown('a'), KeyUp('a'), KeyDown('b'), kResize, KeyDown('c'), kResize, kResize});
  ASSERT_EQ(events.size(), 5U);
  EXPECT_EQ(events[0].kind, ConsoleEvent::Kind::kKeys);
  EXPECT_EQ(events[0].keys, Keys("ab")) << "the keys typed before the resize come first";
  EXPECT_EQ(events[1].kind, ConsoleEvent::Kind::kResized);
  EXPECT_EQ(events[2].keys, Keys("c"));
  EXPECT_EQ(events[3].kind, ConsoleEvent::Kind::kResized);
  EXPECT_EQ(events[4].kind, ConsoleEvent::Kind::kResized);
}

TEST(TakeConsoleEvent, RecordsWithoutKeysAreNothing) {
  EXPECT_TRUE(
      EventsOf({KeyUp('a'), OfType(FOCUS_EVENT), OfType(MENU_EVENT), OfType(MOUSE_EVENT)}).empty());
  // The focus record ahead of 'x' must not make an event with no keys of its own, so the count is
  // 1.
  const std::vector<ConsoleEvent> events = EventsOf({OfType(FOCUS_EVENT), KeyDown('x')});
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].keys, Keys("x"));
}

TEST(TakeWindowRecord, TakesAWindowEventAtTheFrontOnly) {
  // A refusal must leave the queue as it was, hence the size check after it. An empty queue is
  // refused as well.
  std::deque<INPUT_RECORD> records = {KeyDown('a'), kResize};
  EXPECT_FALSE(TakeWindowRecord(records)) << "keys typed before it come first";
  EXPECT_EQ(records.size(), 2U);
  records.pop_front();
  EXPECT_TRUE(TakeWindowRecord(records));
  EXPECT_TRUE(records.empty());
  EXPECT_FALSE(TakeWindowRecord(records));
}

}  // namespace
