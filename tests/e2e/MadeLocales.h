// Locales made for the tests with localedef, in a directory of the test program's own (LOCPATH),
// so that nothing of the machine's locales is needed or changed: a Latin-1 and a KOI8-R one, for
// terminals and command lines whose character set is not UTF-8 (and one that composes). Each is
// made once, when a test first asks for it, and the directory goes when the test program ends.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

inline constexpr const char* kLatin1Locale = "en_US.ISO-8859-1";
inline constexpr const char* kKoi8Locale = "ru_RU.KOI8-R";
// Vietnamese in TCVN5712-1, a set with combining marks whose converter composes a letter with
// the mark that follows it.
inline constexpr const char* kTcvnLocale = "vi_VN.TCVN5712-1";

// True when the locale (kLatin1Locale, kKoi8Locale or kTcvnLocale) could be made (localedef
// and its sources: the locales package).
[[nodiscard]] bool MakeLocale(const std::string& name);
// The variables that run a program in the locale.
[[nodiscard]] Environment LocaleEnvironment(const std::string& name);
