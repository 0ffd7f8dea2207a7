// The marks, UTF-16 in either byte order with or without its mark, and the code pages' readings.
#include "run/windows/InputText.h"

#include <algorithm>
#include <optional>

#include "system/windows/WideText.h"
#include "text/ShownValue.h"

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

// A control character (C0 but the tab and a CR, DEL, C1) is no letter of a line of text: a code
// page that reads one where the line has a byte above 127 is not the line's. Code page 1252 gives
// its five undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) as the C1 controls of their numbers.
bool IsText(std::wstring_view text) {
  return std::none_of(text.begin(), text.end(), [](wchar_t unit) {
    return (unit < 0x20 && unit != L'\t' && unit != L'\r') || (unit >= 0x7F && unit <= 0x9F);
  });
}

// `line` in code page `codePage` when every byte is a character of it and the whole is text.
std::optional<std::string> ReadAsText(UINT codePage, std::string_view line) {
  const int size = static_cast<int>(line.size());
  const int length =
      ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, line.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, line.data(), size, wide.data(),
                            length) != length ||
      !IsText(wide)) {
    return std::nullopt;
  }
  return NarrowFromWide(wide);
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
    // Two bytes tell UTF-16 from the rest; three a UTF-8 mark.
    if (held_.size() < kUtf16LittleMark.size() || MayBecome(held_, kUtf8Mark)) return {};
    std::string first;
    first.swap(held_);
    if (first.starts_with(kUtf8Mark)) {
      encoding_ = Encoding::kUtf8;
      return first.substr(kUtf8Mark.size());
    }
    if (first.starts_with(kUtf16LittleMark) || first.starts_with(kUtf16BigMark)) {
      encoding_ =
          first.starts_with(kUtf16LittleMark) ? Encoding::kUtf16Little : Encoding::kUtf16Big;
      return FromUtf16(std::string_view(first).substr(kUtf16LittleMark.size()));
    }
    const bool zeroFirst = first[0] == '\0';
    const bool zeroSecond = first[1] == '\0';
    if (zeroFirst != zeroSecond) {
      encoding_ = zeroSecond ? Encoding::kUtf16Little : Encoding::kUtf16Big;
      return FromUtf16(first);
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

std::variant<std::string, UnclearLine> RedirectedInput::Line(std::string line) const {
  if (encoding_ != Encoding::kUnmarked || IsUtf8(line)) return line;
  UnclearLine unclear;
  for (const InputCodePage& codePage : {ansi_, console_}) {
    const bool tried =
        std::any_of(unclear.tried.begin(), unclear.tried.end(),
                    [&](const InputCodePage& t) { return t.number == codePage.number; });
    if (tried || codePage.number == CP_UTF8 || codePage.number == 0) continue;
    unclear.tried.push_back(codePage);
    if (std::optional<std::string> text = ReadAsText(codePage.number, line)) {
      unclear.readings.push_back({codePage, std::move(*text)});
    }
  }
  const std::vector<CodePageReading>& readings = unclear.readings;
  const bool agree =
      !readings.empty() && std::all_of(readings.begin(), readings.end(), [&](const auto& reading) {
        return reading.text == readings.front().text;
      });
  if (agree) return readings.front().text;
  return unclear;
}

InputCodePage ConsoleInputCodePage() noexcept {
  const UINT console = ::GetConsoleCP();
  if (console != 0 && console != CP_UTF8) return {console, "the console's code page"};
  return {::GetOEMCP(), "the OEM code page"};
}

InputCodePage AnsiCodePage() noexcept {
  return {::GetACP(), "the ANSI code page"};
}

std::string UnclearLineMessage(const UnclearLine& line, std::size_t number) {
  std::string message = "standard input, line " + std::to_string(number) + ", is not UTF-8";
  const auto named = [](const InputCodePage& codePage) {
    return std::string(codePage.name) + " (" + std::to_string(codePage.number) + ")";
  };
  if (line.readings.empty() && !line.tried.empty()) {
    message += " and no text in ";
    for (std::size_t i = 0; i < line.tried.size(); ++i) {
      if (i > 0) message += " or ";
      message += named(line.tried[i]);
    }
  } else if (!line.readings.empty()) {
    message += ": it reads ";
    for (std::size_t i = 0; i < line.readings.size(); ++i) {
      if (i > 0) message += " but ";
      message += QuotedValue(line.readings[i].text) + " in " + named(line.readings[i].codePage);
    }
  }
  return message + "; save the answers as UTF-8 (nothing was written)";
}
