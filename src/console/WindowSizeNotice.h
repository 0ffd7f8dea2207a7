// What the console shows instead of the form while its window is too small for it: a short
// request for a larger window, broken into lines and cut so that it fits any size.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kSmallWindowNotice =
    "Please make this window at least 80 columns by 23 rows.";

// True when a window of this size cannot show the form.
[[nodiscard]] bool TooSmallForForm(int columns, int rows) noexcept;

// `text` broken at blanks into at most `rows` lines of at most `columns` characters; a word
// longer than a line is cut.
[[nodiscard]] std::vector<std::string> FitToWindow(std::string_view text, int columns, int rows);
