// ScreenRenderer: the bytes that bring an ANSI terminal from the frame it shows to the screen
// model. It keeps a copy of what it last sent (the front buffer) and sends only what changed;
// the terminal is expected to run with autowrap off. It writes nothing itself: the POSIX console
// port sends what it returns in one write. Plain code, which tests drive in-process.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "console/ScreenModel.h"
#include "console/TextAttribute.h"

class ScreenRenderer {
 public:
  // The bytes that bring a terminal showing the frame last rendered to show `screen`, its cells
  // (characters as UTF-8 of their CP437 glyphs) and its cursor, ending in the model's current
  // attribute. Empty when nothing changed.
  std::string Render(const ScreenModel& screen);
  // The bytes that clear the terminal in its default colours and show `lines` (plain ASCII) from
  // the top left, the cursor behind the last: what shows while the window is too small for the
  // model. The terminal then shows no frame, so the next Render paints everything.
  std::string RenderNotice(const std::vector<std::string>& lines);
  // Forgets what the terminal shows (first paint, resize, after a stop/continue): the next
  // Render begins with SGR reset and an ED, and paints every cell that is not blank.
  void Invalidate();
  // True when the last Render moved the terminal's cursor by a CUP (rather than only writing
  // on from where it stood), i.e. the cursor would be seen jumping about while it is shown.
  [[nodiscard]] bool Jumped() const { return jumped_; }

 private:
  // What the terminal shows is not known: the colours reset and the front buffer forgotten.
  void StartAfresh(const ScreenModel& screen, std::string& out);
  // True when erasing the screen in `erase` and painting what is not blank then is fewer cells
  // than painting every cell that differs from the front buffer.
  bool ErasingPays(const ScreenModel& screen, TextAttribute erase) const;
  void Erase(TextAttribute erase, const ScreenModel& screen, std::string& out);
  // Every cell that differs from the front buffer, in reading order.
  void PaintChanges(const ScreenModel& screen, std::string& out);
  void MoveTo(int column, int row, std::string& out);
  // Moves the cursor right along its row by sending the unchanged cells in between again, when
  // they are in the colours last sent and take fewer than `limit` bytes.
  bool StepOver(int column, int row, std::size_t limit, std::string& out);
  void Paint(const Cell& cell, std::string& out);
  // An SGR for `attribute` unless it is the one last sent.
  void SendAttribute(TextAttribute attribute, std::string& out);
  static std::size_t CellCount(const ScreenModel& screen);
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
