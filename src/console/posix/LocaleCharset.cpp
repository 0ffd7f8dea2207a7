// The locale's character set through iconv. The converters are opened once and kept for the
// run; the bytes of a read are converted in one call, and the call is restarted past a byte it
// refuses, so one byte that the set lacks costs nothing after it. On the way out, ASCII is the
// same in every set the locale can name and is copied; other characters go through the
// converter one by one, so that one the set lacks is replaced alone.
//
// The converters of the sets that compose (TCVN5712-1, CP1255, CP1258) hold a letter back until
// they see whether a combining mark follows it, and give it only when asked to return to their
// first state. So the state is always returned that way, with room for what it gives, never
// dropped: at the end of every read and text, and past a byte the converter refuses. A letter
// and its mark that arrive in two reads come out apart; the program composes them itself.
#include "console/posix/LocaleCharset.h"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <optional>
#include <utility>

#include "text/Utf8.h"

namespace {

const auto kNoConverter = reinterpret_cast<iconv_t>(-1);  // NOLINT: iconv's own failure value

// `name` in lower case without '-' and '_', so that "UTF-8", "utf8" and "UTF_8" compare equal.
std::string Folded(std::string_view name) {
  std::string folded;
  for (const char c : name) {
    if (c == '-' || c == '_') continue;
    folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded;
}

// The sets taken as UTF-8 as they are: UTF-8 itself, and the C/POSIX locale's ASCII under the
// names the C libraries give it.
bool TakenAsUtf8(std::string_view codeset) {
  static constexpr std::array<std::string_view, 6> kNames = {"utf8",    "ansix3.41968", "ascii",
                                                             "usascii", "646",          ""};
  const std::string folded = Folded(codeset);
  return std::find(kNames.begin(), kNames.end(), folded) != kNames.end();
}

iconv_t OpenConverter(std::string_view codeset) {
  if (TakenAsUtf8(codeset)) return kNoConverter;
  return ::iconv_open("UTF-8", std::string(codeset).c_str());
}

iconv_t OpenEncoder(std::string_view codeset, iconv_t converter) {
  if (converter == kNoConverter) return kNoConverter;
  return ::iconv_open(std::string(codeset).c_str(), "UTF-8");
}

constexpr char kStandIn = '?';

// No character of any set takes more than this many bytes of UTF-8 per input byte; the room
// left over is for the letter a converter holds back.
constexpr std::size_t kMostUtf8PerByte = 4;
constexpr std::size_t kHeldRoom = 16;

// Returns the converter to its first state, writing out the letter it holds back, if any.
void ReturnToFirstState(iconv_t converter, char*& out, std::size_t& outLeft) {
  (void)::iconv(converter, nullptr, nullptr, &out, &outLeft);
}

// Appends `byte` of the user's text that is no character: as an escaped byte, or as itself
// where it is ASCII, which no escape can carry.
void AppendUndefined(unsigned char byte, std::string& utf8) {
  if (byte < 0x80) {
    utf8.push_back(static_cast<char>(byte));
  } else {
    utf8::AppendEscapedByte(byte, utf8);
  }
}

}  // namespace

LocaleCharset LocaleCharset::FromEnvironment() {
  // Only the character classification: messages, numbers and collation stay the C locale's.
  if (std::setlocale(LC_CTYPE, "") == nullptr) return LocaleCharset("UTF-8");
  const char* const codeset = ::nl_langinfo(CODESET);
  return LocaleCharset(codeset == nullptr ? "UTF-8" : codeset);
}

LocaleCharset::LocaleCharset(std::string_view codeset)
    : converter_(OpenConverter(codeset)), encoder_(OpenEncoder(codeset, converter_)) {
  // A set that converts only one way is read as UTF-8 both ways.
  if ((converter_ == kNoConverter) != (encoder_ == kNoConverter)) {
    if (converter_ != kNoConverter) (void)::iconv_close(std::exchange(converter_, kNoConverter));
    if (encoder_ != kNoConverter) (void)::iconv_close(std::exchange(encoder_, kNoConverter));
  }
}

LocaleCharset::LocaleCharset(LocaleCharset&& other) noexcept
    : converter_(std::exchange(other.converter_, kNoConverter)),
      encoder_(std::exchange(other.encoder_, kNoConverter)),
      pending_(std::move(other.pending_)) {}

LocaleCharset::~LocaleCharset() {
  if (converter_ != kNoConverter) (void)::iconv_close(converter_);
  if (encoder_ != kNoConverter) (void)::iconv_close(encoder_);
}

bool LocaleCharset::IsUtf8() const noexcept {
  return converter_ == kNoConverter;
}

void LocaleCharset::ToUtf8(std::string_view bytes, std::string& utf8) {
  if (IsUtf8()) {
    utf8.append(bytes);
    return;
  }
  std::string input = std::exchange(pending_, {});
  input.append(bytes);
  std::string output(input.size() * kMostUtf8PerByte + kHeldRoom, '\0');
  char* in = input.data();
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  while (inLeft > 0) {
    if (::iconv(converter_, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno == EILSEQ) {
      // A byte the set does not define: dropped, and the converter starts afresh after it.
      ReturnToFirstState(converter_, out, outLeft);
      ++in;
      --inLeft;
    } else if (errno == EINVAL) {
      pending_.assign(in, inLeft);
      break;
    } else {
      break;  // no room: cannot happen with the room given, and the rest is dropped
    }
  }
  // What was typed shows now, not when the next key comes.
  ReturnToFirstState(converter_, out, outLeft);
  utf8.append(output.data(), static_cast<std::size_t>(out - output.data()));
}

std::string LocaleCharset::Decoded(std::string_view bytes) {
  std::string utf8;
  if (IsUtf8()) {
    for (std::string_view rest = bytes; !rest.empty();) {
      const utf8::Character character = utf8::First(rest);
      // Bytes that look like an escaped byte are no text either: each is escaped itself.
      if (character.codePoint && !utf8::EscapedByte(*character.codePoint)) {
        utf8.append(rest.substr(0, character.length));
        rest.remove_prefix(character.length);
      } else {
        AppendUndefined(static_cast<unsigned char>(rest.front()), utf8);
        rest.remove_prefix(1);
      }
    }
    return utf8;
  }
  std::string input(bytes);
  std::string output(input.size() * kMostUtf8PerByte + kHeldRoom, '\0');
  char* in = input.data();
  std::size_t inLeft = input.size();
  (void)::iconv(converter_, nullptr, nullptr, nullptr, nullptr);
  while (true) {
    char* out = output.data();
    std::size_t outLeft = output.size();
    const bool whole =
        ::iconv(converter_, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
    ReturnToFirstState(converter_, out, outLeft);
    utf8.append(output.data(), static_cast<std::size_t>(out - output.data()));
    if (whole || inLeft == 0) break;
    // A byte the set does not define, or a character cut short at the end: escaped, and the
    // converter starts afresh after it.
    AppendUndefined(static_cast<unsigned char>(*in), utf8);
    ++in;
    --inLeft;
  }
  return utf8;
}

std::string LocaleCharset::Encoded(std::string_view utf8) {
  std::string bytes;
  for (std::string_view rest = utf8; !rest.empty();) {
    const utf8::Character character = utf8::First(rest);
    const std::string_view piece = rest.substr(0, character.length);
    rest.remove_prefix(character.length);
    if (character.codePoint) {
      if (const std::optional<std::uint8_t> byte = utf8::EscapedByte(*character.codePoint)) {
        bytes.push_back(static_cast<char>(*byte));
        continue;
      }
    }
    if (IsUtf8() || static_cast<unsigned char>(piece.front()) < 0x80) {
      bytes.append(piece);
      continue;
    }
    if (!character.codePoint) {
      bytes.push_back(kStandIn);
      continue;
    }
    std::string input(piece);
    char converted[16];
    char* in = input.data();
    std::size_t inLeft = input.size();
    char* out = converted;
    std::size_t outLeft = sizeof converted;
    (void)::iconv(encoder_, nullptr, nullptr, nullptr, nullptr);
    const bool done =
        ::iconv(encoder_, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) &&
        ::iconv(encoder_, nullptr, nullptr, &out, &outLeft) != static_cast<std::size_t>(-1);
    if (done && inLeft == 0) {
      bytes.append(converted, static_cast<std::size_t>(out - converted));
    } else {
      bytes.push_back(kStandIn);
    }
  }
  return bytes;
}
