// The common form of every data file: lines of single-byte characters, each ended by CR LF, the
// last one included, and nothing else; and the way back from a file's bytes to its lines, for a
// check of what a file holds.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kLineEnd = "\r\n";

inline void AppendLine(std::string& text, std::string_view line) {
  text.append(line);
  text.append(kLineEnd);
}

// A line that is not ended as the common form ends it.
enum class LineEndFault {
  kLineFeedAlone,  // LF without the CR before it
  kNoLineEnd,      // the last line has none: the file is cut off
};

struct TextFileLines {
  std::vector<std::string> lines;     // without their line ends
  std::optional<LineEndFault> fault;  // of the first line not ended by CR LF
  std::size_t faultLine = 0;          // which line that is, from 1
};

// The lines of `text`, cut at each LF (a CR before it is the line end's own): every line there is,
// however it is ended, so that what they hold can be judged as well.
[[nodiscard]] TextFileLines SplitTextFileLines(std::string_view text);
