// How the difference is kept small. Cells are compared in reading order by what they look like:
// two blanks on the same background are the same cell whatever their foreground. Changed cells
// next to each other go out as plain characters, the terminal's cursor already standing where
// the next belongs; a CUP is sent only where it does not, and an SGR only where the colours
// differ from the last sent. A short step to the right along the row (a typed blank over a
// blank) is made by sending the cells stepped over again, which costs less than a CUP. Where
// most of the screen becomes blank (the form clearing itself), an ED in that background (ANSI
// terminals fill in the colours last sent) and the few cells that are not blank are fewer bytes
// than the blanks one by one. Each frame ends in the model's current attribute, so that the
// echo of a typed character is that character alone.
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
  SendAttribute(cell.attribute, out);
  cp437::AppendUtf8(cell.character, out);
  if (cursorColumn_ < ScreenModel::kColumns) {
    ++cursorColumn_;
  } else {
    cursorKnown_ = false;
  }
}

void ScreenRenderer::SendAttribute(TextAttribute attribute, std::string& out) {
  if (attributeKnown_ && attribute_ == attribute) return;
  out += ansi::GraphicRendition(attribute);
  attributeKnown_ = true;
  attribute_ = attribute;
}

std::string ScreenRenderer::Render(const ScreenModel& screen) {
  std::string out;
  jumped_ = false;
  const bool unknown = !valid_ || frontRows_ != screen.Rows();
  if (unknown) StartAfresh(screen, out);
  const TextAttribute erase = ErasingAttribute(screen);
  if (unknown || ErasingPays(screen, erase)) Erase(erase, screen, out);
  PaintChanges(screen, out);
  MoveTo(screen.CursorColumn(), screen.CursorRow(), out);
  // The next characters the program writes come in its current attribute.
  SendAttribute(screen.Attribute(), out);
  return out;
}

std::string ScreenRenderer::RenderNotice(const std::vector<std::string>& lines) {
  std::string out(ansi::kSgrReset);
  out += ansi::kEraseDisplay;
  out += ansi::kCursorHome;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    out += ansi::CursorPosition(1, static_cast<int>(index) + 1);
    out += lines[index];
  }
  Invalidate();
  return out;
}

void ScreenRenderer::StartAfresh(const ScreenModel& screen, std::string& out) {
  out += ansi::kSgrReset;
  attributeKnown_ = false;
  frontRows_ = screen.Rows();
  front_.assign(CellCount(screen), Cell{});
  valid_ = true;
}

bool ScreenRenderer::ErasingPays(const ScreenModel& screen, TextAttribute erase) const {
  std::size_t differFromFront = 0;
  std::size_t differFromErased = 0;
  for (std::size_t index = 0; index < CellCount(screen); ++index) {
    const Cell& cell = CellOf(screen, index);
    differFromFront += !LooksAlike(cell, front_[index]) ? 1 : 0;
    differFromErased += !LooksAlike(cell, Cell{' ', erase}) ? 1 : 0;
  }
  // The ED itself costs about as much as one cell.
  return differFromErased + 1 < differFromFront;
}

void ScreenRenderer::Erase(TextAttribute erase, const ScreenModel& screen, std::string& out) {
  SendAttribute(erase, out);
  out += ansi::kEraseDisplay;
  cursorKnown_ = false;
  front_.assign(CellCount(screen), Cell{' ', erase});
}

void ScreenRenderer::PaintChanges(const ScreenModel& screen, std::string& out) {
  for (std::size_t index = 0; index < CellCount(screen); ++index) {
    const Cell& cell = CellOf(screen, index);
    if (LooksAlike(cell, front_[index])) continue;
    const int row = static_cast<int>(index / ScreenModel::kColumns) + 1;
    const int column = static_cast<int>(index % ScreenModel::kColumns) + 1;
    MoveTo(column, row, out);
    Paint(cell, out);
    front_[index] = cell;
  }
}

std::size_t ScreenRenderer::CellCount(const ScreenModel& screen) {
  return static_cast<std::size_t>(screen.Rows()) * ScreenModel::kColumns;
}

const Cell& ScreenRenderer::CellOf(const ScreenModel& screen, std::size_t index) {
  return screen.At(static_cast<int>(index % ScreenModel::kColumns) + 1,
                   static_cast<int>(index / ScreenModel::kColumns) + 1);
}

TextAttribute ScreenRenderer::ErasingAttribute(const ScreenModel& screen) {
  // The background most blanks have, in the model's attribute when that is the one.
  std::array<std::size_t, 8> blanks{};
  for (std::size_t index = 0; index < CellCount(screen); ++index) {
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
