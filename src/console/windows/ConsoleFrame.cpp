// Filling the window's cells and finding the changed spans of each row.
#include "console/windows/ConsoleFrame.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "console/windows/ConsoleCells.h"

namespace {

CHAR_INFO Blank(WORD attributes) {
  CHAR_INFO blank{};
  blank.Char.UnicodeChar = L' ';
  blank.Attributes = attributes;
  return blank;
}

// Cells lie row by row, so column 5 of row 2 in a width of 80 is 2 * 80 + 5 = 165. Both factors
// are widened before the multiplication, which keeps it out of int. With column 0 and `rows` as
// the row, the result is the cell count, which callers use as a size.
std::size_t IndexOf(int column, int row, int columns) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
         static_cast<std::size_t>(column);
}

}  // namespace

std::vector<CellBlock> ConsoleFrame::InBands(const std::vector<CHAR_INFO>& cells, int columns,
                                             int rows) {
  std::vector<CellBlock> blocks;
  // At 80 columns a band is 15000 / 80 = 187 rows. The inner max keeps a width of 0 from dividing
  // by zero; the outer one keeps a band at one row or more, without which the loop below would
  // never advance.
  const int bandRows = std::max(1, kMaxBlockCells / std::max(1, columns));
  for (int top = 0; top < rows; top += bandRows) {
    CellBlock block;
    block.row = top;
    block.columns = columns;
    // The last band takes what is left: 200 rows at 80 columns go out as 187 and 13.
    block.rows = std::min(bandRows, rows - top);
    const auto first = cells.begin() + static_cast<std::ptrdiff_t>(IndexOf(0, top, columns));
    block.cells.assign(first, first + static_cast<std::ptrdiff_t>(block.columns) * block.rows);
    blocks.push_back(std::move(block));
  }
  return blocks;
}

std::vector<CellBlock> ConsoleFrame::Repaint(const ScreenModel& screen, int columns, int rows) {
  std::vector<CHAR_INFO> cells(IndexOf(0, rows, columns),
                               Blank(ConsoleAttribute(kLightGreyOnBlack)));
  rows_ = screen.Rows();
  // The front buffer has the size of the screen, not of the window, and also takes cells the
  // window has no room for, so that Changes can compare every cell.
  front_.assign(static_cast<std::size_t>(rows_) * ScreenModel::kColumns, Cell{});
  const int shownColumns = std::min(columns, ScreenModel::kColumns);
  const int shownRows = std::min(rows, rows_);
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < ScreenModel::kColumns; ++column) {
      const Cell& cell = screen.At(column + 1, row + 1);
      // The two buffers differ in row length: front_ steps by kColumns, `cells` by the window's
      // width. Mixing them up would shift every row after the first.
      front_[IndexOf(column, row, ScreenModel::kColumns)] = cell;
      if (column < shownColumns && row < shownRows) {
        cells[IndexOf(column, row, columns)] = ConsoleCell(cell);
      }
    }
  }
  known_ = true;
  return InBands(cells, columns, rows);
}

bool ConsoleFrame::Knows(const ScreenModel& screen) const {
  // The row count must match because Changes walks rows_ rows of both the screen and front_.
  return known_ && rows_ == screen.Rows();
}

std::vector<CellBlock> ConsoleFrame::Changes(const ScreenModel& screen) {
  // The first and last changed column of each row, -1 where nothing changed.
  std::vector<std::pair<int, int>> spans(static_cast<std::size_t>(rows_), {-1, -1});
  for (int row = 0; row < rows_; ++row) {
    std::pair<int, int>& span = spans[static_cast<std::size_t>(row)];
    for (int column = 0; column < ScreenModel::kColumns; ++column) {
      if (screen.At(column + 1, row + 1) == front_[IndexOf(column, row, ScreenModel::kColumns)]) {
        continue;
      }
      // The first change sets the start once and each later one moves the end, so changes in
      // columns 3 and 10 give the span 3 to 10, with the unchanged cells between them included.
      if (span.first < 0) span.first = column;
      span.second = column;
    }
  }
  const auto changed = [&spans](int row) {
    return spans[static_cast<std::size_t>(row)].first >= 0;
  };
  std::vector<CellBlock> blocks;
  // The loop has no step of its own: an unchanged row moves `top` by one, a run of changed rows
  // moves it past the run.
  for (int top = 0; top < rows_;) {
    if (!changed(top)) {
      ++top;
      continue;
    }
    // Changed rows next to each other go out as one block over all their changed columns.
    int bottom = top;
    while (bottom + 1 < rows_ && changed(bottom + 1)) ++bottom;
    // These start values lose to any real span, so the first row of the run replaces both.
    int first = ScreenModel::kColumns;
    int last = -1;
    // The block must be a rectangle, so it spans the outermost changes: rows changed in columns
    // 2-4 and 10-12 give columns 2-12, 11 wide.
    for (int row = top; row <= bottom; ++row) {
      first = std::min(first, spans[static_cast<std::size_t>(row)].first);
      last = std::max(last, spans[static_cast<std::size_t>(row)].second);
    }
    CellBlock block;
    block.column = first;
    block.row = top;
    block.columns = last - first + 1;
    block.rows = bottom - top + 1;
    for (int row = top; row <= bottom; ++row) {
      for (int column = first; column <= last; ++column) {
        const Cell& cell = screen.At(column + 1, row + 1);
        // The copy is brought up to date as the cell is handed out, not when it is written. The
        // caller must therefore write every block it gets, or call Forget.
        front_[IndexOf(column, row, ScreenModel::kColumns)] = cell;
        block.cells.push_back(ConsoleCell(cell));
      }
    }
    blocks.push_back(std::move(block));
    top = bottom + 1;
  }
  return blocks;
}

// Leaves the frame's own record alone, being static: whoever writes these blocks over the form
// must call Forget, or Changes would compare with cells no longer shown.
std::vector<CellBlock> ConsoleFrame::Filled(int columns, int rows, WORD attributes,
                                            const std::vector<std::string>& lines) {
  std::vector<CHAR_INFO> cells(IndexOf(0, rows, columns), Blank(attributes));
  // Lines below the window and text beyond its right edge are cut off. Without the column limit, a
  // long line would run on into the next row's cells.
  for (std::size_t line = 0; line < lines.size() && static_cast<int>(line) < rows; ++line) {
    const std::string& text = lines[line];
    for (std::size_t column = 0; column < text.size() && static_cast<int>(column) < columns;
         ++column) {
      // Sets the character only, so the cell keeps the attributes Blank gave it. The step through
      // unsigned char stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
      cells[IndexOf(static_cast<int>(column), static_cast<int>(line), columns)].Char.UnicodeChar =
          static_cast<WCHAR>(static_cast<unsigned char>(text[column]));
    }
  }
  return InBands(cells, columns, rows);
}
