// From a console key event to the line editor's keys.
#include "console/windows/KeyEvents.h"

#include "console/PcComposition.h"
#include "console/windows/ConsoleCells.h"
#include "text/Utf8.h"

namespace {

constexpr WCHAR kDelete = 0x7F;
constexpr WCHAR kFirstPrintable = 0x20;
constexpr DWORD kAlt = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;
constexpr DWORD kCtrl = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;

bool IsModifierOrLock(WORD virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

// The key a character gives, or nothing for a character the PC lacks.
bool KeyOfCharacter(WCHAR character, Key& key) {
  if (character == kDelete) {
    key = Key::Code(keycode::kBackspace);
  } else if (character < kFirstPrintable) {
    key = Key::Code(static_cast<std::uint8_t>(character));
  } else if (const auto byte = Cp437ByteOf(character)) {
    key = Key::Code(*byte);
  } else if (const char32_t mark = cp437::Canonical(character); utf8::IsCombiningMark(mark)) {
    // A decomposed letter's mark, which the line editor composes with the letter before it.
    key = Key::Mark(mark);
  } else {
    return false;
  }
  return true;
}

// The key of one press, or nothing.
bool KeyOfPress(const KEY_EVENT_RECORD& event, Key& key) {
  if (event.wVirtualKeyCode == VK_ESCAPE) {
    key = Key::Code(keycode::kEscape);
    return true;
  }
  if (IsModifierOrLock(event.wVirtualKeyCode)) return false;
  const WCHAR character = event.uChar.UnicodeChar;
  const DWORD state = event.dwControlKeyState;
  const bool altGr = (state & kAlt) != 0 && (state & kCtrl) != 0;
  if (character == 0 || ((state & kAlt) != 0 && !(altGr && character >= kFirstPrintable))) {
    key = Key::NoCode();
    return true;
  }
  return KeyOfCharacter(character, key);
}

}  // namespace

void TranslateKeyEvent(const KEY_EVENT_RECORD& event, std::vector<Key>& keys) {
  Key key;
  if (!event.bKeyDown) {
    // Alt released after digits on the keypad carries the character they make.
    if (event.wVirtualKeyCode == VK_MENU && event.uChar.UnicodeChar >= kFirstPrintable &&
        KeyOfCharacter(event.uChar.UnicodeChar, key)) {
      keys.push_back(key);
    }
    return;
  }
  if (!KeyOfPress(event, key)) return;
  const int presses = event.wRepeatCount == 0 ? 1 : event.wRepeatCount;
  keys.insert(keys.end(), static_cast<std::size_t>(presses), key);
}
