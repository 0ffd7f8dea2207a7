// The front-buffer diff from the screen model to the terminal. Cells are compared one by one in
// reading order; runs of changed cells next to each other go out as plain characters, since the
// terminal's cursor already stands where the next one belongs. A short step to the right along
// the row (a typed blank over a blank) is made by sending the cells stepped over again, which
// costs less than a CUP.
#include "console/ScreenRenderer.h"

#include "console/AnsiSequences.h"
#include "console/Cp437.h"

void ScreenRenderer::Invalidate() {
  valid_ = false;
}

void ScreenRenderer::MoveTo(int column, int row, std::string& out) {
  if (cursorKnown_ && cursorColumn_ == column && cursorRow_ == row) return;
  const std::string jump = ansi::CursorPosition(column, row);
  if (StepOver(column, row, jump.size(), out)) return;
  out += jump;
  cursorKnown_ = true;
  cursorColumn_ = column;
  cursorRow_ = row;
}

bool ScreenRenderer::StepOver(int column, int row, std::size_t limit, std::string& out) {
  if (!cursorKnown_ || !attributeKnown_ || row != cursorRow_ || column <= cursorColumn_) {
    return false;
  }
  // The cells in between stand on the terminal as they are in front_; sending them again in the
  // colours last sent leaves them as they are and moves the cursor along.
  std::string cells;
  const auto rowStart = static_cast<std::size_t>(row - 1) * ScreenModel::kColumns;
  for (int between = cursorColumn_; between < column; ++between) {
    const Cell& cell = front_[rowStart + static_cast<std::size_t>(between - 1)];
    if (cell.attribute != attribute_) return false;
    cp437::AppendUtf8(cell.character, cells);
    if (cells.size() >= limit) return false;
  }
  out += cells;
  cursorColumn_ = column;
  return true;
}

void ScreenRenderer::Paint(const Cell& cell, std::string& out) {
  if (!attributeKnown_ || attribute_ != cell.attribute) {
    out += ansi::GraphicRendition(cell.attribute);
    attributeKnown_ = true;
    attribute_ = cell.attribute;
  }
  cp437::AppendUtf8(cell.character, out);
  if (cursorColumn_ < ScreenModel::kColumns) {
    ++cursorColumn_;
  } else {
    cursorKnown_ = false;
  }
}

std::string ScreenRenderer::Render(const ScreenModel& screen) {
  std::string out;
  const bool paintAll = !valid_ || frontRows_ != screen.Rows();
  if (paintAll) {
    out += ansi::kSgrReset;
    out += ansi::kEraseDisplay;
    attributeKnown_ = false;
    cursorKnown_ = false;
    frontRows_ = screen.Rows();
    front_.assign(static_cast<std::size_t>(frontRows_) * ScreenModel::kColumns, Cell{});
    valid_ = true;
  }
  std::size_t index = 0;
  for (int row = 1; row <= frontRows_; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column, ++index) {
      const Cell& cell = screen.At(column, row);
      if (!paintAll && cell == front_[index]) continue;
      MoveTo(column, row, out);
      Paint(cell, out);
      front_[index] = cell;
    }
  }
  MoveTo(screen.CursorColumn(), screen.CursorRow(), out);
  return out;
}
