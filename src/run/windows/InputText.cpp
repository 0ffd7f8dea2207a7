// The marks, UTF-16 in either byte order and the code page fallback.
#include "run/windows/InputText.h"

#include "system/windows/WideText.h"

namespace {

// Turns console and redirected input into UTF-8 however the reads split it. RedirectedInput holds
// the first bytes until they settle the encoding, then decodes UTF-16 through Utf16Stream or
// passes bytes on. Unmarked bytes wait for Line, because only a whole line can be judged as UTF-8
// or code page text. Finish must follow the last Take to release what is held.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

bool IsHighSurrogate(wchar_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

// True when `text` begins as `mark` does but is too short to tell.
bool MayBecome(std::string_view text, std::string_view mark) {
  // A lone FF may still become FF FE; FF 41 may not. Empty text may become any mark.
  return text.size() < mark.size() && mark.starts_with(text);
}

bool IsUtf8(std::string_view text) {
  // The conversion returns 0 for a zero length, which would read as invalid.
  if (text.empty()) return true;
  return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                               static_cast<int>(text.size()), nullptr, 0) != 0;
}

}  // namespace

std::string Utf16Stream::Take(std::wstring_view units) {
  pending_.append(units);
  std::size_t whole = pending_.size();
  // A high surrogate at the end waits for its partner; converted alone it would be lost as a
  // character.
  if (whole > 0 && IsHighSurrogate(pending_[whole - 1])) --whole;
  std::string text = NarrowFromWide(std::wstring_view(pending_).substr(0, whole));
  pending_.erase(0, whole);
  return text;
}

std::string Utf16Stream::Finish() {
  std::string text = NarrowFromWide(pending_);
  pending_.clear();
  return text;
}

std::string RedirectedInput::Take(std::string_view bytes) {
  if (encoding_ == Encoding::kUndecided) {
    held_.append(bytes);
    if (MayBecome(held_, kUtf8Mark) || MayBecome(held_, kUtf16LittleMark) ||
        MayBecome(held_, kUtf16BigMark)) {
      return {};
    }
    std::string first;
    // Emptying held_ matters: FromUtf16 appends to it, and would otherwise decode the mark and
    // these bytes twice.
    first.swap(held_);
    if (first.starts_with(kUtf8Mark)) {
      encoding_ = Encoding::kUtf8;
      return first.substr(kUtf8Mark.size());
    }
    if (first.starts_with(kUtf16LittleMark) || first.starts_with(kUtf16BigMark)) {
      // Set before FromUtf16, which takes its byte order from it. Both UTF-16 marks are two bytes,
      // so one length serves.
      encoding_ =
          first.starts_with(kUtf16LittleMark) ? Encoding::kUtf16Little : Encoding::kUtf16Big;
      return FromUtf16(std::string_view(first).substr(kUtf16LittleMark.size()));
    }
    encoding_ = Encoding::kUnmarked;
    return first;
  }
  if (encoding_ == Encoding::kUtf16Little || encoding_ == Encoding::kUtf16Big) {
    return FromUtf16(bytes);
  }
  return std::string(bytes);
}

std::string RedirectedInput::FromUtf16(std::string_view bytes) {
  held_.append(bytes);
  std::wstring units;
  units.reserve(held_.size() / 2);
  const bool little = encoding_ == Encoding::kUtf16Little;
  std::size_t at = 0;
  for (; at + 1 < held_.size(); at += 2) {
    // The bytes 41 00 in little-endian and 00 41 in big-endian both give 0x0041.
    const auto low = static_cast<unsigned char>(held_[little ? at : at + 1]);
    const auto high = static_cast<unsigned char>(held_[little ? at + 1 : at]);
    units.push_back(static_cast<wchar_t>(low | (high << 8U)));
  }
  // An odd last byte stays for the next read: of five bytes, four are decoded and one is kept.
  held_.erase(0, at);
  return utf16_.Take(units);
}

std::string RedirectedInput::Finish() {
  // Input too short to be a mark is text; an odd last byte of UTF-16 is no character.
  std::string rest;
  if (encoding_ == Encoding::kUndecided || encoding_ == Encoding::kUnmarked) {
    rest.swap(held_);
    // Leaving the undecided state lets Line judge these bytes too.
    encoding_ = Encoding::kUnmarked;
    return rest;
  }
  rest = utf16_.Finish();
  if (!held_.empty()) rest += NarrowFromWide(L"\xFFFD");
  held_.clear();
  return rest;
}

std::string RedirectedInput::Line(std::string line) const {
  if (encoding_ != Encoding::kUnmarked || IsUtf8(line)) return line;
  return NarrowFromWide(WideFromCodePage(codePage_, line));
}

UINT UnmarkedInputCodePage() noexcept {
  // GetConsoleCP gives 0 when it fails, as without a console.
  const UINT console = ::GetConsoleCP();
  return console != 0 ? console : ::GetOEMCP();
}
