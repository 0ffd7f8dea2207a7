// The locale's character set through iconv. The converter is opened once and kept for the run;
// the bytes of a read are converted in one call, and the call is restarted past a byte it
// refuses, so one byte that the set lacks costs nothing after it.
#include "console/posix/LocaleCharset.h"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <utility>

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

}  // namespace

LocaleCharset LocaleCharset::FromEnvironment() {
  // Only the character classification: messages, numbers and collation stay the C locale's.
  if (std::setlocale(LC_CTYPE, "") == nullptr) return LocaleCharset("UTF-8");
  const char* const codeset = ::nl_langinfo(CODESET);
  return LocaleCharset(codeset == nullptr ? "UTF-8" : codeset);
}

LocaleCharset::LocaleCharset(std::string_view codeset) : converter_(OpenConverter(codeset)) {}

LocaleCharset::LocaleCharset(LocaleCharset&& other) noexcept
    : converter_(std::exchange(other.converter_, kNoConverter)),
      pending_(std::move(other.pending_)) {}

LocaleCharset::~LocaleCharset() {
  if (converter_ != kNoConverter) (void)::iconv_close(converter_);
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
  // No character of any set takes more than this many bytes of UTF-8 per input byte.
  constexpr std::size_t kMostUtf8PerByte = 4;
  std::string output(input.size() * kMostUtf8PerByte + kMostUtf8PerByte, '\0');
  char* in = input.data();
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  while (inLeft > 0) {
    if (::iconv(converter_, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno == EILSEQ) {
      // A byte the set does not define: dropped, and the converter starts afresh after it.
      ++in;
      --inLeft;
      (void)::iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    } else if (errno == EINVAL) {
      pending_.assign(in, inLeft);
      break;
    } else {
      break;  // no room: cannot happen with the room given, and the rest is dropped
    }
  }
  utf8.append(output.data(), static_cast<std::size_t>(out - output.data()));
}
