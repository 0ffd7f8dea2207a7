// Console key events as the line editor's keys. The events are the ones wine's console and a
// Windows console give for the keys the form knows, with the modifier presses and releases
// around them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "console/TestPrinting.h"
#include "console/windows/KeyEvents.h"

namespace {

// Value-initialising the record leaves the scan code, which no case here sets, at zero, so a
// result can depend only on the five values passed in.
KEY_EVENT_RECORD Event(bool down, WORD virtualKey, WCHAR character, DWORD state, WORD repeat) {
  KEY_EVENT_RECORD event{};
  event.bKeyDown = down ? TRUE : FALSE;
  event.wRepeatCount = repeat;
  event.wVirtualKeyCode = virtualKey;
  // The character field is a union of a wide and a narrow member; the wide one is filled, so
  // values such as U+2554 reach the translation whole.
  event.uChar.UnicodeChar = character;
  event.dwControlKeyState = state;
  return event;
}
// The state belongs to this event alone and is not carried over from an earlier press: a Ctrl
// combination needs kCtrl on the letter itself, even when a Ctrl press comes before it in the row.
KEY_EVENT_RECORD Press(WORD virtualKey, WCHAR character, DWORD state = 0, WORD repeat = 1) {
  return Event(true, virtualKey, character, state, repeat);
}
// The state is the one after the key went up, so the release of a lone Shift passes 0. The
// character still matters: the release of Alt may deliver one typed on the keypad, while the
// release of a letter must add nothing.
KEY_EVENT_RECORD Release(WORD virtualKey, WCHAR character, DWORD state = 0) {
  return Event(false, virtualKey, character, state, 1);
}

// One vector runs through all the events, so the result is their combined output in order.
std::vector<Key> KeysOf(std::initializer_list<KEY_EVENT_RECORD> events) {
  std::vector<Key> keys;
  for (const KEY_EVENT_RECORD& event : events) TranslateKeyEvent(event, keys);
  return keys;
}

// A row expects the whole output of its events taken together. An empty list means the events are
// dropped, which differs from Key::NoCode(), a press that counts but has no code.
struct KeyCase {
  const char* why;
  std::vector<KEY_EVENT_RECORD> events;
  std::vector<Key> keys;
};

constexpr DWORD kShift = SHIFT_PRESSED;
constexpr DWORD kCtrl = LEFT_CTRL_PRESSED;
constexpr DWORD kAlt = LEFT_ALT_PRESSED;
// Windows reports AltGr as right Alt plus left Ctrl, so the state alone cannot tell it from
// Ctrl+Alt. The rows separate them by character: '@' is typed as itself, the control code 0x13
// becomes a press without a code.
constexpr DWORD kAltGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;

// Expected codes are PC character set values, not Unicode. In the keypad row the three digit
// presses give one Key::NoCode() each, their releases give nothing, and the release of Alt brings
// U+00E9, expected as 0x82, which is the 130 typed.
TEST(TranslateKeyEvent, KeysOfTheForm) {
  const KeyCase cases[] = {
      {"a letter, pressed and released", {Press('A', L'a'), Release('A', L'a')}, {Key::Code('a')}},
      {"Shift alone is nothing, the shifted letter is itself",
       {Press(VK_SHIFT, 0, kShift), Press('A', L'A', kShift), Release('A', L'A', kShift),
        Release(VK_SHIFT, 0)},
       {Key::Code('A')}},
      {"a character of the PC set without a virtual key, as wine gives it",
       {Press(0, L'\u00E9'), Release(0, L'\u00E9')},
       {Key::Code(0x82)}},
      {"a box-drawing character", {Press(0, L'\u2554')}, {Key::Code(0xC9)}},
      {"Esc by its virtual key, without a character (wine)",
       {Press(VK_ESCAPE, 0), Release(VK_ESCAPE, 0)},
       {Key::Code(keycode::kEscape)}},
      {"Esc with its character (Windows)", {Press(VK_ESCAPE, 0x1B)}, {Key::Code(keycode::kEscape)}},
      {"Backspace", {Press(VK_BACK, 0x08)}, {Key::Code(keycode::kBackspace)}},
      {"Ctrl+H is Backspace, as the byte 8 is on a terminal",
       {Press(VK_CONTROL, 0, kCtrl), Press('H', 0x08, kCtrl)},
       {Key::Code(keycode::kBackspace)}},
      {"Ctrl+Backspace gives DEL: Backspace",
       {Press(VK_BACK, 0x7F, kCtrl)},
       {Key::Code(keycode::kBackspace)}},
      {"Enter", {Press(VK_RETURN, L'\r'), Release(VK_RETURN, L'\r')}, {Key::Code(keycode::kEnter)}},
      {"Ctrl-S after a separate Ctrl press",
       {Press(VK_CONTROL, 0, kCtrl), Press('S', 0x13, kCtrl), Release('S', 0x13, kCtrl),
        Release(VK_CONTROL, 0)},
       {Key::Code(keycode::kCtrlS)}},
      {"Ctrl-A",
       {Press(VK_CONTROL, 0, kCtrl), Press('A', 0x01, kCtrl)},
       {Key::Code(keycode::kCtrlA)}},
      {"Ctrl-D", {Press('D', 0x04, RIGHT_CTRL_PRESSED)}, {Key::Code(keycode::kCtrlD)}},
      {"Ctrl-F", {Press('F', 0x06, kCtrl)}, {Key::Code(keycode::kCtrlF)}},
      {"Tab is its control code, which the editor ignores", {Press(VK_TAB, L'\t')}, {Key::Code(9)}},
      {"an arrow is one press without a code",
       {Press(VK_UP, 0), Release(VK_UP, 0)},
       {Key::NoCode()}},
      {"a function key", {Press(VK_F5, 0)}, {Key::NoCode()}},
      {"Ctrl with an arrow",
       {Press(VK_CONTROL, 0, kCtrl), Press(VK_RIGHT, 0, kCtrl)},
       {Key::NoCode()}},
      {"Alt with a letter is one press without a code",
       {Press(VK_MENU, 0, kAlt), Press('X', L'x', kAlt), Release('X', L'x', kAlt),
        Release(VK_MENU, 0)},
       {Key::NoCode()}},
      {"Alt with Enter", {Press(VK_RETURN, L'\r', kAlt)}, {Key::NoCode()}},
      {"AltGr types the character of its layout", {Press('Q', L'@', kAltGr)}, {Key::Code('@')}},
      {"Ctrl+Alt with a letter that has no AltGr character",
       {Press('S', 0x13, kAltGr)},
       {Key::NoCode()}},
      {"Shift+Ctrl+2 gives no character (NUL)",
       {Press(VK_SHIFT, 0, kShift), Press(VK_CONTROL, 0, kShift | kCtrl),
        Press('2', 0, kShift | kCtrl)},
       {Key::NoCode()}},
      {"the lock keys alone are nothing",
       {Press(VK_CAPITAL, 0), Press(VK_NUMLOCK, 0, NUMLOCK_ON), Press(VK_SCROLL, 0)},
       {}},
      {"a character the PC lacks is dropped", {Press(0, L'\u20AC')}, {}},
      {"a decomposed letter: the letter, then its mark for the editor to compose",
       {Press('E', L'e'), Press(0, L'\u0301'), Press(0, L'\u0341')},
       {Key::Code('e'), Key::Mark(0x301), Key::Mark(0x301)}},
      {"ANGSTROM SIGN is A with ring above", {Press(0, L'\u212B')}, {Key::Code(0x8F)}},
      {"a character beyond the plane comes as two surrogates, both dropped",
       {Press(0, 0xD83D), Release(0, 0xD83D), Press(0, 0xDE00), Release(0, 0xDE00)},
       {}},
      {"the glyph of a control byte is no key", {Press(0, L'\u263A')}, {}},
      {"a held key repeats as often as its count says",
       {Press('B', L'b', 0, 3)},
       {Key::Code('b'), Key::Code('b'), Key::Code('b')}},
      {"a held Backspace",
       {Press(VK_BACK, 0x08, 0, 2)},
       {Key::Code(keycode::kBackspace), Key::Code(keycode::kBackspace)}},
      {"Alt and 1, 3, 0 on the keypad: the character comes with the release of Alt",
       {Press(VK_MENU, 0, kAlt), Press(VK_NUMPAD1, 0, kAlt), Release(VK_NUMPAD1, 0, kAlt),
        Press(VK_NUMPAD3, 0, kAlt), Release(VK_NUMPAD3, 0, kAlt), Press(VK_NUMPAD0, 0, kAlt),
        Release(VK_NUMPAD0, 0, kAlt), Release(VK_MENU, L'\u00E9')},
       {Key::NoCode(), Key::NoCode(), Key::NoCode(), Key::Code(0x82)}},
      {"a release of any other key carries nothing", {Release('A', L'a')}, {}},
  };
  for (const KeyCase& row : cases) {
    // EXPECT_EQ lets the loop go on after a mismatch, so the trace is what tells which row failed.
    SCOPED_TRACE(row.why);
    // Translation appends, so each row needs its own empty vector, or the keys of earlier rows
    // would show up in the comparison.
    std::vector<Key> keys;
    for (const KEY_EVENT_RECORD& event : row.events) TranslateKeyEvent(event, keys);
    EXPECT_EQ(keys, row.keys);
  }
}

// The vector starts with a key already in it; a translation that cleared or overwrote its output
// would lose the 'x'.
TEST(TranslateKeyEvent, AppendsToTheKeysAlreadyThere) {
  std::vector<Key> keys = {Key::Code('x')};
  TranslateKeyEvent(Press('Y', L'y'), keys);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(keys, (std::vector<Key>{Key::Code('x'), Key::Code('y')}));
  // The count is the fourth argument, so the state has to be spelled out to pass 0 in place of the
  // default 1.
  EXPECT_EQ(KeysOf({Press('A', L'a', 0, 0)}), std::vector<Key>{Key::Code('a')})
      << "a repeat count of 0 is one press";
}

}  // namespace
