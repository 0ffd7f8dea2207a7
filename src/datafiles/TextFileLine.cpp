// Cutting a data file's bytes back into its lines.
#include "datafiles/TextFileLine.h"

// Peels one line at a time off the front of the text, keeping every line's content but only the
// first line-end fault.
TextFileLines SplitTextFileLines(std::string_view text) {
  TextFileLines split;
  const auto faultAt = [&split](LineEndFault fault) {
    if (split.fault) return;
    split.fault = fault;
    split.faultLine = split.lines.size();
  };
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    const bool carriageReturn = line.ends_with('\r');
    if (carriageReturn) line.remove_suffix(1);
    split.lines.emplace_back(line);
    if (end == std::string_view::npos) {
      faultAt(LineEndFault::kNoLineEnd);
      break;
    }
    if (!carriageReturn) faultAt(LineEndFault::kLineFeedAlone);
    text.remove_prefix(end + 1);
  }
  return split;
}
