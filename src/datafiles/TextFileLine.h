// The common form of every data file: lines of single-byte characters, each ended by CR LF, the
// last one included, and nothing else.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view kLineEnd = "\r\n";

inline void AppendLine(std::string& text, std::string_view line) {
  text.append(line);
  text.append(kLineEnd);
}
