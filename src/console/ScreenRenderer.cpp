// How the difference is kept small. Cells are compared in reading order by what they look like:
// two blanks on the same background are the same cell whatever their foreground. Changed cells
// next to each other go out as plain characters, the terminal's cursor already standing where
// the next belongs; a CUP is sent only where it does not, and an SGR only where the rendition
// differs from the last sent. A short step to the right along the row (a typed blank over a
// blank) is made by sending the cells stepped over again, which costs less than a CUP. Where
// most of the screen becomes blank (the form clearing itself), an ED and the few cells that are
// not blank are fewer bytes than the blanks one by one. Each frame ends in the model's current
// attribute, so that the echo of a typed character is that character alone.
//
// How the terminal's traits decide the sequences. An ED leaves its blanks in the background
// colour last set only on a terminal with background colour erase; any other terminal leaves
// them in its own colours. So the renderer erases in a PC colour only where the terminal does
// background colour erase, and otherwise only in the terminal's own colours (after SGR 0), which
// every terminal fills alike: on a terminal without it, the first frame erases to the terminal's
// colours and paints every cell of the form, its blanks included. Without colours, every
// attribute is shown in the terminal's own colours, plain or, where the background is not black,
// in reverse video; blanks in reverse video are painted too, since an erase does not reverse.
#include "console/ScreenRenderer.h"

#include <array>

#include "console/AnsiSequences.h"
#include "console/Cp437.h"

namespace {

constexpr TextAttribute kBlinkBit = 0x80;
constexpr TextAttribute kReverse = 0x70;

bool IsBlank(std::uint8_t character) {
  return character == ' ' || character == 0;
}

}  // namespace

void ScreenRenderer::Invalidate() {
  valid_ = false;
}

ScreenRenderer::Rendition ScreenRenderer::RenditionOf(TextAttribute attribute) const {
  if (traits_.colour) return Rendition{false, attribute};
  const auto look = BackgroundOf(attribute) != 0 ? kReverse : kLightGreyOnBlack;
  return Rendition{true, static_cast<TextAttribute>((attribute & kBlinkBit) | look)};
}

ScreenRenderer::Shown ScreenRenderer::ShownOf(const Cell& cell) const {
  return Shown{cell.character, RenditionOf(cell.attribute)};
}

bool ScreenRenderer::Erasable(const Rendition& rendition) const {
  if (rendition.ownColours) return BackgroundOf(rendition.attribute) == 0;
  return traits_.backgroundColourErase;
}

bool ScreenRenderer::LooksAlike(const Shown& a, const Shown& b) {
  // A blank shows only its background (or that it is reversed); a blinking or coloured
  // foreground on it is invisible.
  if (IsBlank(a.character) && IsBlank(b.character)) {
    return a.rendition.ownColours == b.rendition.ownColours &&
           BackgroundOf(a.rendition.attribute) == BackgroundOf(b.rendition.attribute);
  }
  return a == b;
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
  if (!cursorKnown_ || !renditionKnown_ || row != cursorRow_ || column <= cursorColumn_) {
    return false;
  }
  // The cells in between stand on the terminal as they are in front_; sending them again in the
  // rendition last sent leaves them as they are and moves the cursor along.
  std::string cells;
  const auto rowStart = static_cast<std::size_t>(row - 1) * ScreenModel::kColumns;
  for (int between = cursorColumn_; between < column; ++between) {
    const Shown& cell = front_[rowStart + static_cast<std::size_t>(between - 1)];
    if (!LooksAlike(cell, Shown{cell.character, rendition_})) return false;
    cells += glyphs_[cell.character];
    if (cells.size() >= limit) return false;
  }
  out += cells;
  cursorColumn_ = column;
  return true;
}

void ScreenRenderer::Paint(const Shown& cell, std::string& out) {
  SendRendition(cell.rendition, out);
  out += glyphs_[cell.character];
  if (cursorColumn_ < ScreenModel::kColumns) {
    ++cursorColumn_;
  } else {
    cursorKnown_ = false;
  }
}

void ScreenRenderer::SendRendition(const Rendition& rendition, std::string& out) {
  if (renditionKnown_ && rendition_ == rendition) return;
  if (rendition.ownColours) {
    out += ansi::OwnColoursRendition((rendition.attribute & kBlinkBit) != 0,
                                     BackgroundOf(rendition.attribute) != 0);
  } else {
    out += ansi::GraphicRendition(rendition.attribute);
  }
  renditionKnown_ = true;
  rendition_ = rendition;
}

std::string ScreenRenderer::Render(const ScreenModel& screen) {
  std::string out;
  jumped_ = false;
  const bool unknown = !valid_ || frontRows_ != screen.Rows();
  if (unknown) StartAfresh(screen, out);
  const std::optional<Rendition> erase = ErasingRendition(screen);
  if (unknown) {
    // Whatever the terminal showed goes, also below the model's rows.
    Erase(erase.value_or(Rendition{}), screen, out);
  } else if (erase && ErasingPays(screen, *erase)) {
    Erase(*erase, screen, out);
  }
  PaintChanges(screen, out);
  MoveTo(screen.CursorColumn(), screen.CursorRow(), out);
  // The next characters the program writes come in its current attribute.
  SendRendition(RenditionOf(screen.Attribute()), out);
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
  renditionKnown_ = true;
  rendition_ = Rendition{};
  frontRows_ = screen.Rows();
  front_.assign(CellCount(screen), Shown{});
  valid_ = true;
}

bool ScreenRenderer::ErasingPays(const ScreenModel& screen, const Rendition& erase) const {
  std::size_t differFromFront = 0;
  std::size_t differFromErased = 0;
  for (std::size_t index = 0; index < CellCount(screen); ++index) {
    const Shown cell = ShownOf(CellOf(screen, index));
    differFromFront += !LooksAlike(cell, front_[index]) ? 1 : 0;
    differFromErased += !LooksAlike(cell, Shown{' ', erase}) ? 1 : 0;
  }
  // The ED itself costs about as much as one cell.
  return differFromErased + 1 < differFromFront;
}

void ScreenRenderer::Erase(const Rendition& erase, const ScreenModel& screen, std::string& out) {
  SendRendition(erase, out);
  out += ansi::kEraseDisplay;
  cursorKnown_ = false;
  front_.assign(CellCount(screen), Shown{' ', erase});
}

void ScreenRenderer::PaintChanges(const ScreenModel& screen, std::string& out) {
  for (std::size_t index = 0; index < CellCount(screen); ++index) {
    const Shown cell = ShownOf(CellOf(screen, index));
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

std::optional<ScreenRenderer::Rendition> ScreenRenderer::ErasingRendition(
    const ScreenModel& screen) const {
  // Blanks counted by how they look: the background, in the PC colours or in the terminal's own.
  std::array<std::size_t, 16> blanks{};
  const auto lookOf = [](const Rendition& rendition) {
    return static_cast<std::size_t>(BackgroundOf(rendition.attribute)) +
           (rendition.ownColours ? 8U : 0U);
  };
  for (std::size_t index = 0; index < CellCount(screen); ++index) {
    const Shown cell = ShownOf(CellOf(screen, index));
    if (IsBlank(cell.character) && Erasable(cell.rendition)) ++blanks[lookOf(cell.rendition)];
  }
  std::size_t most = 0;
  for (std::size_t look = 1; look < blanks.size(); ++look) {
    if (blanks[look] > blanks[most]) most = look;
  }
  if (blanks[most] == 0) return std::nullopt;
  // In the model's current attribute when that looks so, to spare an SGR at the frame's end.
  const Rendition current = RenditionOf(screen.Attribute());
  if (lookOf(current) == most) return current;
  if (most >= 8) return Rendition{};
  return Rendition{false, static_cast<TextAttribute>((most << 4) | kLightGreyOnBlack)};
}
