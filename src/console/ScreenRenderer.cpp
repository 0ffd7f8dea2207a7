// The front-buffer diff from the screen model to the terminal. Cells are compared one by one in
// reading order, by what they look like: two blanks on the same background are the same cell
// whatever their foreground. Runs of changed cells next to each other go out as plain
// characters, since the terminal's cursor already stands where the next one belongs. A short
// step to the right along the row (a typed blank over a blank) is made by sending the cells
// stepped over again, which costs less than a CUP. Where most of the screen becomes blank (the
// form clearing itself), an ED in that background and the few cells that are not blank are
// fewer bytes than the blanks one by one. Each frame ends with the terminal's colours set to the
// model's current attribute, so the echo of a typed character is that character alone.
#include "console/ScreenRenderer.h"

#include <array>

#include "console/AnsiSequences.h"
#include "console/Cp437.h"

namespace {

bool IsBlank(const Cell& cell) {
  return cell.character == ' ' || cell.character == 0;
}

// A blank shows only its background; a blinking or coloured foreground on it is invisible.
bool LooksAlike(const Cell& a, const Cell& b) {
  if (IsBlank(a) && IsBlank(b)) return BackgroundOf(a.attribute) == BackgroundOf(b.attribute);
  return a == b;
}

}  // namespace

void ScreenRenderer::Invalidate() {
  valid_ = false;
}

void ScreenRenderer::MoveTo(int column, int row, std::string& out) {
  if (cursorKnown_ && cursorColumn_ == column && cursorRow_ == row) return;
  const std::string jump = ansi::CursorPosition(column, row);
  if (StepOver(column, row, jump.size(), out)) return;
  out += jump;
  jumped_ = true;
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
    if (!LooksAlike(cell, Cell{cell.character, attribute_})) return false;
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
  jumped_ = false;
  const auto cells = static_cast<std::size_t>(screen.Rows()) * ScreenModel::kColumns;
  const bool repaint = !valid_ || frontRows_ != screen.Rows();
  if (repaint) {
    out += ansi::kSgrReset;
    attributeKnown_ = false;
    frontRows_ = screen.Rows();
    front_.assign(cells, Cell{});
    valid_ = true;
  }
  // Erasing first pays when fewer cells differ from the erased screen than from the front.
  const TextAttribute erase = ErasingAttribute(screen);
  std::size_t differFromFront = 0;
  std::size_t differFromErased = 0;
  for (std::size_t index = 0; index < cells; ++index) {
    const Cell& cell = CellOf(screen, index);
    differFromFront += !LooksAlike(cell, front_[index]) ? 1 : 0;
    differFromErased += !LooksAlike(cell, Cell{' ', erase}) ? 1 : 0;
  }
  if (repaint || differFromErased + 1 < differFromFront) {
    if (!attributeKnown_ || attribute_ != erase) out += ansi::GraphicRendition(erase);
    attributeKnown_ = true;
    attribute_ = erase;
    out += ansi::kEraseDisplay;
    cursorKnown_ = false;
    front_.assign(cells, Cell{' ', erase});
  }
  for (std::size_t index = 0; index < cells; ++index) {
    const Cell& cell = CellOf(screen, index);
    if (LooksAlike(cell, front_[index])) continue;
    const int row = static_cast<int>(index / ScreenModel::kColumns) + 1;
    const int column = static_cast<int>(index % ScreenModel::kColumns) + 1;
    MoveTo(column, row, out);
    Paint(cell, out);
    front_[index] = cell;
  }
  MoveTo(screen.CursorColumn(), screen.CursorRow(), out);
  // The next characters the program writes come in its current attribute.
  if (!attributeKnown_ || attribute_ != screen.Attribute()) {
    out += ansi::GraphicRendition(screen.Attribute());
    attributeKnown_ = true;
    attribute_ = screen.Attribute();
  }
  return out;
}

const Cell& ScreenRenderer::CellOf(const ScreenModel& screen, std::size_t index) {
  return screen.At(static_cast<int>(index % ScreenModel::kColumns) + 1,
                   static_cast<int>(index / ScreenModel::kColumns) + 1);
}

TextAttribute ScreenRenderer::ErasingAttribute(const ScreenModel& screen) {
  // The background most blanks have, in the model's attribute when that is the one.
  std::array<std::size_t, 8> blanks{};
  const auto cells = static_cast<std::size_t>(screen.Rows()) * ScreenModel::kColumns;
  for (std::size_t index = 0; index < cells; ++index) {
    const Cell& cell = CellOf(screen, index);
    if (IsBlank(cell)) ++blanks[static_cast<std::size_t>(BackgroundOf(cell.attribute))];
  }
  std::size_t background = 0;
  for (std::size_t b = 1; b < blanks.size(); ++b) {
    if (blanks[b] > blanks[background]) background = b;
  }
  if (static_cast<std::size_t>(BackgroundOf(screen.Attribute())) == background) {
    return screen.Attribute();
  }
  return static_cast<TextAttribute>((background << 4) | kLightGreyOnBlack);
}
