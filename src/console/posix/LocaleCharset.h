// LocaleCharset: what the terminal sends, turned into UTF-8 by the character set the locale
// names for it. A terminal that is not UTF-8 (a Latin-1 xterm, one run with `-en KOI8-R`, a
// CP1252 one) sends é as one byte; the key decoder and the plain dialogue read UTF-8, so what is
// typed passes through here first. The character set is the locale's (LC_CTYPE from the
// environment, then its CODESET); the C library's converter does the work, so every character
// set it knows is taken. Where the locale says UTF-8, or is the C/POSIX locale (whose ASCII is
// a subset of UTF-8, and under which tmux and many terminals still send UTF-8), or names a set
// the converter does not know, the bytes are taken as UTF-8 as they are.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

class LocaleCharset {
 public:
  // The character set of the locale the environment sets (setlocale(LC_CTYPE, "")).
  [[nodiscard]] static LocaleCharset FromEnvironment();

  // The character set named `codeset`, as nl_langinfo(CODESET) names it.
  explicit LocaleCharset(std::string_view codeset);
  LocaleCharset(LocaleCharset&& other) noexcept;
  LocaleCharset& operator=(LocaleCharset&&) = delete;
  LocaleCharset(const LocaleCharset&) = delete;
  LocaleCharset& operator=(const LocaleCharset&) = delete;
  ~LocaleCharset();

  // True when the bytes are taken as UTF-8 as they are.
  [[nodiscard]] bool IsUtf8() const noexcept;

  // Appends the UTF-8 of `bytes` to `utf8`. A byte the character set does not define is
  // dropped; a character cut short at the end of `bytes` (in a multibyte set) is kept for the
  // next call.
  void ToUtf8(std::string_view bytes, std::string& utf8);

 private:
  iconv_t converter_;
  std::string pending_;  // the start of a character cut short
};
