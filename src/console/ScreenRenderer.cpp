// The front-buffer diff from the screen model to the terminal. Cells are compared one by one in
// reading order; runs of changed cells next to each other go out as plain characters, since the
// terminal's cursor already stands where the next one belongs.
#include "console/ScreenRenderer.h"

#include "console/AnsiSequences.h"
#include "console/Cp437.h"

void ScreenRenderer::Invalidate() {
  valid_ = false;
}

void ScreenRenderer::MoveTo(int column, int row, std::string& out) {
  if (cursorKnown_ && cursorColumn_ == column && cursorRow_ == row) return;
  out += ansi::CursorPosition(column, row);
  cursorKnown_ = true;
  cursorColumn_ = column;
  cursorRow_ = row;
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
    front_.assign(static_cast<std::size_t>(ScreenModel::kColumns * frontRows_), Cell{});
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
