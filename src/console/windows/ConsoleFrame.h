// ConsoleFrame: what the Windows console window shows of the screen model, and the blocks of
// cells that bring it up to date, for WriteConsoleOutputW. It keeps a copy of the cells last
// handed out (the front buffer), so that after the first paint only the rows that changed are
// written, from their first to their last changed cell, rows next to each other in one block
// (an echo is one cell). Plain code, which tests drive in-process; the console port writes the
// blocks.
//
// The first paint covers the whole window, from its top left, in as few blocks as the console
// takes (one for any usual window): a console that draws itself on a terminal (wine's) places
// later partial updates by what the first one covered, and the form must land at the window's
// top left from wherever the shell's cursor stood.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "console/ScreenModel.h"

// A rectangle of cells for one WriteConsoleOutputW: where it goes, counted from 0 at the
// window's top left, its size, and its cells row by row.
struct CellBlock {
  int column = 0;
  int row = 0;
  int columns = 0;
  int rows = 0;
  std::vector<CHAR_INFO> cells;
};

class ConsoleFrame {
 public:
  // The most cells one block holds: older consoles refuse a WriteConsoleOutputW of 64 KB or more.
  static constexpr int kMaxBlockCells = 15'000;

  // Every cell of a window of `columns` by `rows`: the screen's cells at its top left, the rest
  // of the window blank in light grey on black, as the cleared screen is. From now on the frame
  // knows what the window shows.
  [[nodiscard]] std::vector<CellBlock> Repaint(const ScreenModel& screen, int columns, int rows);
  // The cells of `screen` that differ from what the window shows: one block per run of changed
  // rows. Only while the frame knows the window, and for a screen of the rows it was painted with.
  [[nodiscard]] std::vector<CellBlock> Changes(const ScreenModel& screen);

  // True when the last paint can be followed by Changes for `screen`.
  [[nodiscard]] bool Knows(const ScreenModel& screen) const;
  // Forgets what the window shows: the next paint is a repaint.
  void Forget() { known_ = false; }

  // A window of `columns` by `rows` blank in the console's `attributes`, with `lines` (plain
  // ASCII) from its top left.
  [[nodiscard]] static std::vector<CellBlock> Filled(int columns, int rows, WORD attributes,
                                                     const std::vector<std::string>& lines = {});

 private:
  // `cells`, `columns` wide, in blocks of whole rows from the top.
  static std::vector<CellBlock> InBands(const std::vector<CHAR_INFO>& cells, int columns, int rows);

  bool known_ = false;
  int rows_ = 0;
  std::vector<Cell> front_;  // the screen's cells as the window shows them
};
