// Each key's edit and its echo, written through the screen model like any other text, so that a
// line that wraps behaves on the screen exactly as typed text does.
#include "console/LineEditor.h"

#include <optional>
#include <string_view>
#include <utility>

#include "console/PcComposition.h"

namespace {

constexpr std::uint8_t kFirstCharacter = 32;
// Back, blank, back: the echo that takes one character off the screen.
constexpr std::string_view kRubOut = "\b \b";
// Back: the echo that writes a character over the one before.
constexpr char kBack = '\b';

}  // namespace

LineEditor::LineEditor(ScreenModel& screen, ShortText lastLine)
    : screen_(screen), lastLine_(std::move(lastLine)) {}

void LineEditor::Echo(char character) {
  line_.Append(character);
  screen_.WriteText(std::string_view(&character, 1));
}

void LineEditor::RemoveLast() {
  if (line_.Empty()) return;
  line_ = ShortText(line_.View().substr(0, line_.Length() - 1));
  screen_.WriteText(kRubOut);
}

void LineEditor::Compose(char32_t mark) {
  if (!typedLast_) return;
  const auto last = static_cast<std::uint8_t>(line_[line_.Length() - 1]);
  const std::optional<std::uint8_t> composed = cp437::ComposedByte(last, mark);
  if (!composed) {
    // Marks after it belong to the character that is gone.
    RemoveLast();
    typedLast_ = false;
    return;
  }
  line_ = ShortText(line_.View().substr(0, line_.Length() - 1));
  line_.Append(static_cast<char>(*composed));
  const char echo[] = {kBack, static_cast<char>(*composed)};
  screen_.WriteText(std::string_view(echo, sizeof echo));
}

bool LineEditor::Press(Key key) {
  if (key.IsMark()) {
    Compose(key.mark);
    return false;
  }
  typedLast_ = false;
  if (!key.hasCode) return false;
  if (key.code >= kFirstCharacter) {
    if (line_.Length() < kMaxCharacters) {
      Echo(static_cast<char>(key.code));
      typedLast_ = true;
    }
    return false;
  }
  switch (key.code) {
    case keycode::kBackspace:
    case keycode::kCtrlS:
      RemoveLast();
      break;
    case keycode::kEscape:
    case keycode::kCtrlA:
      while (!line_.Empty()) RemoveLast();
      break;
    case keycode::kCtrlD:
      if (line_.Length() < lastLine_.Length() && line_.Length() < kMaxCharacters) {
        Echo(lastLine_[line_.Length()]);
      }
      break;
    case keycode::kCtrlF:
      while (line_.Length() < lastLine_.Length() && line_.Length() < kMaxCharacters) {
        Echo(lastLine_[line_.Length()]);
      }
      break;
    case keycode::kEnter:
      screen_.WriteLineEnd();
      return true;
    default:
      // Tab, Ctrl-C, Ctrl-Z and the other control codes do nothing in a line.
      break;
  }
  return false;
}
