// The program's narrow strings (its command line, the names of its files, its messages, the
// answers it is given) and the UTF-16 the Windows calls take. The narrow strings are UTF-8
// throughout, as on POSIX: the command line arrives as UTF-16 and is turned into UTF-8 once, so
// every letter a Windows name may hold reaches the wide calls unchanged. No ANSI code page is
// ever in between, which would turn a letter it lacks into a look-alike or a "?".
#pragma once

#include <string>
#include <string_view>

// Bytes that are not UTF-8 become U+FFFD, never a name of their own.
[[nodiscard]] std::wstring WideFromNarrow(std::string_view text);
// Bytes in Windows code page `codePage` (a console's, for input that is not UTF-8); bytes the
// page does not define become U+FFFD.
[[nodiscard]] std::wstring WideFromCodePage(unsigned codePage, std::string_view text);
// A lone surrogate becomes U+FFFD.
[[nodiscard]] std::string NarrowFromWide(std::wstring_view text);
