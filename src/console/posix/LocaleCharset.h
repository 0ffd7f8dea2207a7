// LocaleCharset: the character set the locale names, between the user's bytes and the UTF-8 the
// program works in. A terminal that is not UTF-8 (a Latin-1 xterm, one run with `-en KOI8-R`, a
// CP1252 one) sends é as one byte and shows the byte it is sent; the key decoder, the plain
// dialogue and the messages speak UTF-8, so what is typed or given on the command line passes
// through here on its way in, and what is shown (the form's characters, the plain dialogue's
// lines, the messages on standard error) on its way out. The character set is the locale's
// (LC_CTYPE from the environment, then its CODESET); the C library's converter does the work,
// so every character set it knows is taken. Where the locale says UTF-8, or is the C/POSIX
// locale (whose ASCII is a subset of UTF-8, and under which tmux and many terminals still send
// UTF-8), or names a set the converter does not know, the bytes are taken as UTF-8 as they are.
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

  // Appends the UTF-8 of `bytes`, typed keys as they arrive, to `utf8`. A byte the character set
  // does not define is dropped; a character cut short at the end of `bytes` (in a multibyte set)
  // is kept for the next call.
  void ToUtf8(std::string_view bytes, std::string& utf8);

  // A whole text (an argument, a line) in UTF-8, each byte that is no character of the set kept
  // as an escaped byte (text/Utf8.h), so that nothing of it is lost or taken for text.
  [[nodiscard]] std::string Decoded(std::string_view bytes);
  // UTF-8 in the set's bytes, for the terminal or a file name: an escaped byte is the byte it
  // carries, a character the set lacks a '?', as terminals show what they cannot.
  [[nodiscard]] std::string Encoded(std::string_view utf8);

 private:
  iconv_t converter_;    // from the set to UTF-8
  iconv_t encoder_;      // from UTF-8 to the set
  std::string pending_;  // the start of a character cut short
};
