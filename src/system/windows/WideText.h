// The program's narrow strings (its command line, the names of its files, its messages) and the
// UTF-16 the Windows calls take. A Windows program gets its command line in the system's ANSI
// code page, so that is the one its narrow strings are in throughout.
#pragma once

#include <string>
#include <string_view>

[[nodiscard]] std::wstring WideFromNarrow(std::string_view text);
// A character the code page lacks becomes "?", never a look-alike (no best fit), so that a
// name read from the directory is never taken for a different one.
[[nodiscard]] std::string NarrowFromWide(std::wstring_view text);
