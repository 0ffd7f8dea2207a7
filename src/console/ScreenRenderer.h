// ScreenRenderer: the difference between the frame a terminal shows and the screen model, as
// the bytes that turn one into the other. It keeps a copy of what it last sent (the front
// buffer) and, on each Render, sends only the cells that changed, moving the cursor only where
// the next changed cell is not where the terminal's cursor already stands (by a CUP, or for a
// short step to the right by sending the unchanged cells in between again, which is fewer
// bytes) and changing colours only where they differ from the last ones sent. A screen that is
// mostly blank is erased first (ED, which fills in the colours last sent, as ANSI terminals
// do). The terminal is expected to run with autowrap off. It writes nothing itself: the terminal
// layer sends what it returns in one write.
#pragma once

#include <string>
#include <vector>

#include "console/ScreenModel.h"
#include "console/TextAttribute.h"

class ScreenRenderer {
 public:
  // The bytes that bring a terminal showing the frame last rendered to show `screen`: only
  // changed cells; a CUP only where the next changed cell is not where the terminal's cursor
  // already is; an SGR only where the attribute differs from the last one sent; characters as
  // UTF-8 from CP437; then a CUP to the model's cursor if the terminal cursor is not there, and
  // an SGR for the model's current attribute if that is not the last one sent. Empty when
  // nothing changed.
  std::string Render(const ScreenModel& screen);
  // Forgets what the terminal shows (first paint, resize, after a stop/continue): the next
  // Render begins with SGR reset and an ED, and paints every cell that is not blank.
  void Invalidate();
  // True when the last Render moved the terminal's cursor by a CUP (rather than only writing
  // on from where it stood), i.e. the cursor would be seen jumping about while it is shown.
  [[nodiscard]] bool Jumped() const { return jumped_; }

 private:
  void MoveTo(int column, int row, std::string& out);
  // Moves the cursor right along its row by sending the unchanged cells in between again, when
  // they are in the colours last sent and take fewer than `limit` bytes.
  bool StepOver(int column, int row, std::size_t limit, std::string& out);
  void Paint(const Cell& cell, std::string& out);
  static const Cell& CellOf(const ScreenModel& screen, std::size_t index);
  // The attribute to erase the screen in when erasing first is cheaper.
  static TextAttribute ErasingAttribute(const ScreenModel& screen);

  bool jumped_ = false;
  bool valid_ = false;  // front_ is what the terminal shows
  int frontRows_ = 0;
  std::vector<Cell> front_;
  // Where the terminal's cursor stands; unknown after a character in the last column, where a
  // terminal without autowrap leaves it, and after an erase.
  bool cursorKnown_ = false;
  int cursorColumn_ = 0;
  int cursorRow_ = 0;
  // The colours last sent; unknown after a reset, which gives the terminal's own defaults.
  bool attributeKnown_ = false;
  TextAttribute attribute_ = 0;
};
