// Typing a text into the line input. The characters go through the key decoder and the line
// editor the form reads the keyboard with; the result is then converted back to UTF-8 and must
// give the input again, which catches every character typing would drop or change.
#include "console/TypedText.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console/Cp437.h"
#include "console/Key.h"
#include "console/KeyDecoder.h"
#include "console/LineEditor.h"
#include "console/ScreenModel.h"

namespace {

constexpr std::uint8_t kFirstCharacter = 32;

}  // namespace

std::variant<ShortText, UntypedText> TypedText(std::string_view utf8) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  decoder.Feed(utf8, keys);
  decoder.Timeout(keys);
  if (std::any_of(keys.begin(), keys.end(),
                  [](const Key& key) { return !key.hasCode || key.code < kFirstCharacter; })) {
    return UntypedText::kNotPrintable;
  }
  std::string retyped;
  for (const Key& key : keys) cp437::AppendUtf8(key.code, retyped);
  if (retyped != utf8) return UntypedText::kNotPrintable;
  if (keys.size() > LineEditor::kMaxCharacters) return UntypedText::kTooLong;

  ScreenModel scratch;
  LineEditor editor(scratch, ShortText());
  for (const Key& key : keys) (void)editor.Press(key);
  return editor.Line();
}

std::string ShownText(const ShortText& text) {
  std::string utf8;
  for (const char character : text.View()) {
    cp437::AppendUtf8(static_cast<std::uint8_t>(character), utf8);
  }
  return utf8;
}
