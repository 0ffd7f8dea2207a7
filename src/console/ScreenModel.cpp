// The rules by which written bytes move the cursor, wrap at the right margin and scroll at the
// bottom, as the PC's text console does.
#include "console/ScreenModel.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr char kBackspace = 8;
constexpr char kLineFeed = 10;
constexpr char kCarriageReturn = 13;

int ClampRows(int rows) {
  return std::clamp(rows, ScreenModel::kMinRows, ScreenModel::kMaxRows);
}

}  // namespace

ScreenModel::ScreenModel(int rows)
    : rows_(ClampRows(rows)),
      cells_(static_cast<std::size_t>(kColumns) * static_cast<std::size_t>(rows_)) {}

// Cells lie row after row at a fixed width of 80, so growing or shrinking the vector at its end
// leaves the upper rows in place. The column needs no clamping.
void ScreenModel::Resize(int rows) {
  rows_ = ClampRows(rows);
  cells_.resize(static_cast<std::size_t>(kColumns) * static_cast<std::size_t>(rows_),
                Cell{' ', attribute_});
  cursorRow_ = std::min(cursorRow_, rows_);
  ++generation_;
}

const Cell& ScreenModel::At(int column, int row) const {
  if (column < 1 || column > kColumns || row < 1 || row > rows_) {
    throw std::out_of_range("screen position off the screen");
  }
  // Positions count from 1 and the index from 0: column 3, row 2 gives 1 * 80 + 2 = 82.
  const auto index =
      static_cast<std::size_t>(row - 1) * kColumns + static_cast<std::size_t>(column - 1);
  return cells_[index];
}

// Casting const away is allowed because this method runs only on a non-const model; it shares At's
// range check and its exception.
Cell& ScreenModel::CellAt(int column, int row) {
  return const_cast<Cell&>(static_cast<const ScreenModel&>(*this).At(column, row));
}

std::string ScreenModel::RowText(int row) const {
  std::string text;
  text.reserve(kColumns);
  for (int column = 1; column <= kColumns; ++column) {
    text.push_back(static_cast<char>(At(column, row).character));
  }
  return text;
}

void ScreenModel::ClearScreen() {
  std::fill(cells_.begin(), cells_.end(), Cell{' ', attribute_});
  cursorColumn_ = 1;
  cursorRow_ = 1;
  ++generation_;
}

void ScreenModel::MoveCursor(int column, int row) {
  if (column < 1 || column > kColumns || row < 1 || row > rows_) return;
  cursorColumn_ = column;
  cursorRow_ = row;
  ++generation_;
}

// Leaves the column and the generation alone; callers set both.
void ScreenModel::LineFeed() {
  if (cursorRow_ < rows_) {
    ++cursorRow_;
    return;
  }
  // The ranges overlap, which std::copy permits here because the destination starts before the
  // source.
  std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), Cell{' ', attribute_});
}

void ScreenModel::WriteText(std::string_view bytes) {
  for (const char byte : bytes) {
    switch (byte) {
      case kBellCode:
        // The bell changes nothing on the screen, so the generation stays; the console rings it.
        continue;
      case kBackspace:
        if (cursorColumn_ > 1) --cursorColumn_;
        break;
      case kCarriageReturn:
        cursorColumn_ = 1;
        break;
      case kLineFeed:
        LineFeed();
        break;
      // Other control codes, zero included, are stored as characters too. The cast keeps bytes
      // above 127 positive where char is signed.
      default:
        CellAt(cursorColumn_, cursorRow_) = Cell{static_cast<std::uint8_t>(byte), attribute_};
        // Wrapping at once keeps the column within 1..80, so the next CellAt is in range. At
        // column 80 of the bottom row this scrolls immediately.
        if (++cursorColumn_ > kColumns) {
          cursorColumn_ = 1;
          LineFeed();
        }
        break;
    }
    ++generation_;
  }
}

void ScreenModel::WriteLineEnd() {
  cursorColumn_ = 1;
  LineFeed();
  ++generation_;
}
