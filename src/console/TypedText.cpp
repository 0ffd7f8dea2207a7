// Typing a text into the line input. The text is read character by character first, which
// finds the character that typing could not give; then its keys go through the key decoder and
// the line editor the form reads the keyboard with, and must give the same line, so that the
// text is taken exactly as the keyboard takes it.
#include "console/TypedText.h"

#include <cstdint>
#include <string>
#include <vector>

#include "console/Cp437.h"
#include "console/Key.h"
#include "console/KeyDecoder.h"
#include "console/LineEditor.h"
#include "console/PcComposition.h"
#include "console/ScreenModel.h"
#include "text/ShownValue.h"
#include "text/Utf8.h"

namespace {

constexpr std::uint8_t kFirstCharacter = 32;

using Hindrance = UntypableCharacter;

bool IsControl(char32_t codePoint) {
  return codePoint < 0x20 || codePoint == 0x7F || (codePoint >= 0x80 && codePoint <= 0x9F);
}

// The PC bytes `utf8` is typed as, or what stands in the way.
std::variant<std::string, Hindrance> PcBytesOf(std::string_view utf8) {
  std::string bytes;
  std::size_t at = 0;
  // The code point of the character at `at`, canonical; nothing for bytes that are not text.
  const auto next = [&](std::size_t& length) -> std::optional<char32_t> {
    const utf8::Character decoded = utf8::First(utf8.substr(at));
    length = decoded.length;
    if (!decoded.codePoint || utf8::EscapedByte(*decoded.codePoint)) return std::nullopt;
    return cp437::Canonical(*decoded.codePoint);
  };
  while (at < utf8.size()) {
    const std::size_t start = at;
    std::size_t length = 0;
    const std::optional<char32_t> codePoint = next(length);
    if (!codePoint) return Hindrance{Hindrance::Kind::kNotText, utf8.substr(at, length)};
    if (IsControl(*codePoint)) return Hindrance{Hindrance::Kind::kControl, utf8.substr(at, length)};
    at += length;
    // The PC byte the character is so far, or -1 when it is none.
    int byte = -1;
    if (!utf8::IsCombiningMark(*codePoint)) {
      const std::optional<std::uint8_t> pc = cp437::FromUnicode(*codePoint);
      if (pc && *pc >= kFirstCharacter) byte = *pc;
    }
    // The marks that follow belong to this character.
    while (at < utf8.size()) {
      const std::optional<char32_t> mark = next(length);
      if (!mark || !utf8::IsCombiningMark(*mark)) break;
      at += length;
      if (byte < 0) continue;
      const std::optional<std::uint8_t> composed =
          cp437::ComposedByte(static_cast<std::uint8_t>(byte), *mark);
      byte = composed ? *composed : -1;
    }
    if (byte < 0) return Hindrance{Hindrance::Kind::kNotPc, utf8.substr(start, at - start)};
    bytes.push_back(static_cast<char>(byte));
  }
  return bytes;
}

}  // namespace

std::variant<ShortText, UntypedText> TypedText(std::string_view utf8) {
  const std::variant<std::string, Hindrance> read = PcBytesOf(utf8);
  const std::string* bytes = std::get_if<std::string>(&read);
  if (bytes == nullptr) return UntypedText::kNotPrintable;
  if (bytes->size() > LineEditor::kMaxCharacters) return UntypedText::kTooLong;

  KeyDecoder decoder;
  std::vector<Key> keys;
  decoder.Feed(utf8, keys);
  decoder.Timeout(keys);
  ScreenModel scratch;
  LineEditor editor(scratch, ShortText());
  for (const Key& key : keys) (void)editor.Press(key);
  // The keyboard must give what was read; anything else is a character the two take apart.
  if (editor.Line().View() != *bytes) return UntypedText::kNotPrintable;
  return editor.Line();
}

std::optional<UntypableCharacter> FirstUntypable(std::string_view utf8) {
  const std::variant<std::string, Hindrance> read = PcBytesOf(utf8);
  if (const Hindrance* hindrance = std::get_if<Hindrance>(&read)) return *hindrance;
  return std::nullopt;
}

std::optional<std::string> UntypedCharacter(std::string_view utf8) {
  const std::optional<Hindrance> hindrance = FirstUntypable(utf8);
  if (!hindrance) return std::nullopt;
  std::string named = QuotedValue(hindrance->character);
  switch (hindrance->kind) {
    case Hindrance::Kind::kNotPc:
      return named + " is not a character of the PC character set";
    case Hindrance::Kind::kControl:
      return named + " is a control character";
    case Hindrance::Kind::kNotText:
      break;
  }
  return named + " is not a character in the locale's character set";
}

std::string ShownText(const ShortText& text) {
  std::string utf8;
  for (const char character : text.View()) {
    cp437::AppendUtf8(static_cast<std::uint8_t>(character), utf8);
  }
  return utf8;
}
