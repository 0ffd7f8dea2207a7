// Breaking the small-window notice into lines.
#include "console/WindowSizeNotice.h"

#include "console/ScreenModel.h"

// Judges a window too small when either dimension is below the form's minimum, and wraps text
// greedily to a given size, dropping the words that exceed its rows.
bool TooSmallForForm(int columns, int rows) noexcept {
  return columns < ScreenModel::kColumns || rows < ScreenModel::kMinRows;
}

std::vector<std::string> FitToWindow(std::string_view text, int columns, int rows) {
  std::vector<std::string> lines;
  if (columns <= 0 || rows <= 0) return lines;
  const auto width = static_cast<std::size_t>(columns);
  std::string line;
  while (!text.empty() && lines.size() < static_cast<std::size_t>(rows)) {
    const std::size_t blank = text.find(' ');
    std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    if (word.empty()) continue;
    // The 1 is the joining blank: at width 10, "Please" and "make" need 11, so "make" starts a new
    // line, which "this" then joins at 9.
    if (!line.empty() && line.size() + 1 + word.size() <= width) {
      line += ' ';
      line += word;
      continue;
    }
    if (!line.empty()) {
      lines.push_back(line);
      if (lines.size() == static_cast<std::size_t>(rows)) return lines;
    }
    line = word.substr(0, width);
  }
  if (!line.empty() && lines.size() < static_cast<std::size_t>(rows)) lines.push_back(line);
  return lines;
}
