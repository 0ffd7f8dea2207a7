// ScreenModel: the console's character screen as plain data. 80 columns by 23 to 25 rows of
// cells (a character byte in the PC character set and its TextAttribute), the current attribute
// and the cursor. Everything the program shows is done to this model; the console port only
// copies it to the real console, and tests read it directly. Positions are (column, row) from 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/TextAttribute.h"

struct Cell {
  std::uint8_t character = ' ';
  TextAttribute attribute = kLightGreyOnBlack;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class ScreenModel {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kMinRows = 23;
  static constexpr int kMaxRows = 25;
  // The bell among written text: it shows nothing here, and the console rings it.
  static constexpr char kBellCode = 7;

  // `rows` is clamped to kMinRows..kMaxRows.
  explicit ScreenModel(int rows = kMaxRows);

  [[nodiscard]] int Rows() const { return rows_; }
  // Changes the number of rows (clamped as above), keeping the top rows; new rows are blank in
  // the current attribute and the cursor is kept on the screen.
  void Resize(int rows);

  [[nodiscard]] const Cell& At(int column, int row) const;
  // The characters of one row as they stand, 80 bytes.
  [[nodiscard]] std::string RowText(int row) const;
  [[nodiscard]] int CursorColumn() const { return cursorColumn_; }
  [[nodiscard]] int CursorRow() const { return cursorRow_; }

  [[nodiscard]] TextAttribute Attribute() const { return attribute_; }
  void SetAttribute(TextAttribute attribute) { attribute_ = attribute; }

  // Every cell blank in the current attribute; cursor to (1, 1).
  void ClearScreen();
  // A position off the screen is ignored.
  void MoveCursor(int column, int row);
  // Characters at the cursor in the current attribute. A character in column 80 sends the
  // cursor to column 1 of the next row at once; moving below the last row scrolls the screen up
  // with a new bottom row blank in the current attribute. Code 7 shows nothing (the console
  // rings the bell for it), 8 moves one column left (not past column 1), 13 to column 1, 10 one row
  // down.
  void WriteText(std::string_view bytes);
  // Cursor to column 1 of the next row (scrolling at the bottom).
  void WriteLineEnd();

  // Counts every change since the last call, so a renderer can tell whether anything moved.
  [[nodiscard]] std::uint64_t Generation() const { return generation_; }

 private:
  void LineFeed();
  Cell& CellAt(int column, int row);

  int rows_;
  std::vector<Cell> cells_;
  TextAttribute attribute_ = kLightGreyOnBlack;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  std::uint64_t generation_ = 0;
};
