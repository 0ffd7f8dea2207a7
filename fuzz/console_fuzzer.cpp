// Fuzzes the console's input path: arbitrary bytes, cut into arbitrary pieces with arbitrary
// pauses, go through the key decoder into the line editor, which echoes on the screen model.
// After every key the model and the line must still be sound, and the keys must not depend on
// where the pieces were cut. Arbitrary text taken as typed must be refused for a character just
// when one can be named, and be shown in a message without a control byte.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/KeyDecoder.h"
#include "console/LineEditor.h"
#include "console/ScreenModel.h"
#include "console/TypedText.h"
#include "text/ShownValue.h"
#include "text/Utf8.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckScreen(const ScreenModel& screen) {
  Check(screen.Rows() >= ScreenModel::kMinRows && screen.Rows() <= ScreenModel::kMaxRows);
  Check(screen.CursorColumn() >= 1 && screen.CursorColumn() <= ScreenModel::kColumns);
  Check(screen.CursorRow() >= 1 && screen.CursorRow() <= screen.Rows());
}

void CheckLine(const ShortText& line) {
  Check(line.Length() <= LineEditor::kMaxCharacters);
  // Only character keys (codes from 32 up) ever reach the line.
  for (char c : line.View()) Check(static_cast<unsigned char>(c) >= 32);
}

}  // namespace

// A control sequence built from fuzzed parameter bytes is one key, and leaks none of its bytes,
// whatever the pieces: without a code, but for an application keypad key (SS3 and one of the
// keypad's finals, without parameters), which types what the key shows or is Enter.
void CheckSequenceIsOneKey(FuzzedDataProvider& input) {
  const bool csi = input.ConsumeBool();
  // CSI parameters are 0x30-0x3F; SS3 ones only digits and semicolons.
  const std::string_view parameters = csi ? "0123456789:;<=>?" : "0123456789;";
  std::string sequence = csi ? "\x1b[" : "\x1bO";
  for (char c : input.ConsumeRandomLengthString(12)) {
    sequence.push_back(parameters[static_cast<unsigned char>(c) % parameters.size()]);
  }
  sequence.push_back(static_cast<char>(0x40 + input.ConsumeIntegralInRange<int>(0, 0x3e)));
  // Two prefixes that are not complete yet: a mouse report (three raw bytes follow) and the
  // Linux console's function keys (one more byte follows).
  if (sequence == "\x1b[M" || sequence == "\x1b[[") return;
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (char c : sequence) decoder.Feed(std::string_view(&c, 1), keys);
  decoder.Timeout(keys);
  const bool keypad =
      sequence.size() == 3 && sequence[1] == 'O' &&
      std::string_view("MXjklmnopqrstuvwxy").find(sequence[2]) != std::string_view::npos;
  Check(keys.size() == 1 && keys[0].hasCode == keypad);
}

// A text taken as typed is refused for a character exactly when a character can be named as the
// one in the way, and the message's rendering of it holds no control byte and only whole
// characters.
void CheckTypedText(FuzzedDataProvider& input) {
  const std::string text = input.ConsumeRandomLengthString(40);
  const auto typed = TypedText(text);
  const auto* untyped = std::get_if<UntypedText>(&typed);
  const bool refusedForACharacter = untyped != nullptr && *untyped == UntypedText::kNotPrintable;
  Check(refusedForACharacter == UntypedCharacter(text).has_value());
  const std::string shown = ShownValue(text);
  for (std::string_view rest = shown; !rest.empty();) {
    const utf8::Character character = utf8::First(rest);
    Check(character.codePoint.has_value() && !utf8::EscapedByte(*character.codePoint));
    Check(*character.codePoint >= 0x20 && *character.codePoint != 0x7F &&
          (*character.codePoint < 0x80 || *character.codePoint > 0x9F));
    rest.remove_prefix(character.length);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  CheckSequenceIsOneKey(input);
  CheckTypedText(input);
  ScreenModel screen(
      input.ConsumeIntegralInRange<int>(ScreenModel::kMinRows, ScreenModel::kMaxRows));
  screen.MoveCursor(input.ConsumeIntegralInRange<int>(0, 81),
                    input.ConsumeIntegralInRange<int>(0, 26));
  KeyDecoder pieces;  // fed the bytes as the fuzzer cuts them
  KeyDecoder whole;   // fed the same bytes between the same pauses, in one piece each
  std::vector<Key> keys;
  std::vector<Key> reference;
  std::string run;  // bytes since the last pause
  ShortText lastLine;
  std::optional<LineEditor> editor(std::in_place, screen, lastLine);
  std::size_t handed = 0;

  auto handOut = [&] {
    for (; handed < keys.size(); ++handed) {
      if (editor->Press(keys[handed])) {
        lastLine = editor->Line();
        CheckLine(lastLine);
        editor.emplace(screen, lastLine);
      }
      CheckLine(editor->Line());
      CheckScreen(screen);
    }
  };

  while (input.remaining_bytes() > 0) {
    switch (input.ConsumeIntegralInRange<int>(0, 7)) {
      case 0:  // a pause long enough to finish a pending Esc or sequence
        pieces.Timeout(keys);
        whole.Feed(run, reference);
        whole.Timeout(reference);
        run.clear();
        break;
      case 1:  // something else on the screen: the program writing or the window resized
        screen.WriteText(input.ConsumeRandomLengthString(8));
        break;
      case 2:
        screen.Resize(input.ConsumeIntegralInRange<int>(0, 40));
        break;
      default: {
        std::string bytes = input.ConsumeRandomLengthString(16);
        pieces.Feed(bytes, keys);
        run += bytes;
        break;
      }
    }
    handOut();
  }
  pieces.Timeout(keys);
  whole.Feed(run, reference);
  whole.Timeout(reference);
  handOut();
  Check(keys == reference);
  return 0;
}
