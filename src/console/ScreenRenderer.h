// ScreenRenderer: the bytes that bring an ANSI terminal from the frame it shows to the screen
// model, its characters in the terminal's own character set. It keeps a copy of what it last sent
// (the front buffer) and sends only what changed; the terminal is expected to run with autowrap
// off. The terminal's traits decide the sequences: erases only where the terminal fills them in the
// colours the cells must show, and the PC colours or, on a terminal without them, the terminal's
// own colours with reverse video. It writes nothing itself: the POSIX console port sends what it
// returns in one write. Plain code, which tests drive in-process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/Cp437.h"
#include "console/ScreenModel.h"
#include "console/TerminalTraits.h"
#include "console/TextAttribute.h"

class ScreenRenderer {
 public:
  // `glyphs`: what the terminal is sent for each PC byte (UTF-8 unless the locale says otherwise).
  // The frame of the largest model is kept from the start, so that showing one allocates nothing.
  explicit ScreenRenderer(TerminalTraits traits = {},
                          cp437::TerminalGlyphs glyphs = cp437::Utf8Glyphs())
      : traits_(traits), glyphs_(std::move(glyphs)) {
    front_.reserve(static_cast<std::size_t>(ScreenModel::kColumns) * ScreenModel::kMaxRows);
  }

  // The bytes that bring a terminal showing the frame last rendered to show `screen`, its cells
  // (characters as their glyphs) and its cursor, ending in the model's current attribute.
  // Empty when nothing changed.
  std::string Render(const ScreenModel& screen);
  // The bytes that clear the terminal in its default colours and show `lines` (plain ASCII) from
  // the top left, the cursor behind the last (at the top left without lines): what shows while
  // the window is too small for the model, and the closing clear. The terminal then shows no
  // frame, so the next Render paints everything.
  std::string RenderNotice(const std::vector<std::string>& lines);
  // Forgets what the terminal shows (first paint, resize, after a stop/continue): the next
  // Render begins with SGR reset and an ED, and paints every cell the erase did not leave right.
  void Invalidate();
  // True when the last Render moved the terminal's cursor by a CUP (rather than only writing
  // on from where it stood), i.e. the cursor would be seen jumping about while it is shown.
  [[nodiscard]] bool Jumped() const { return jumped_; }

 private:
  // What the terminal is asked to show a cell in: the PC colours of `attribute`, or the
  // terminal's own colours (`ownColours`), where `attribute` is light grey on black for plain
  // and black on light grey for reverse video, with the blink bit.
  struct Rendition {
    bool ownColours = true;
    TextAttribute attribute = kLightGreyOnBlack;
    friend bool operator==(const Rendition&, const Rendition&) = default;
  };
  // A cell as the terminal shows it.
  struct Shown {
    std::uint8_t character = ' ';
    Rendition rendition;
    friend bool operator==(const Shown&, const Shown&) = default;
  };

  // Alike on the terminal: the same character in the same rendition, or two blanks on the same
  // background.
  static bool LooksAlike(const Shown& a, const Shown& b);
  [[nodiscard]] Rendition RenditionOf(TextAttribute attribute) const;
  [[nodiscard]] Shown ShownOf(const Cell& cell) const;
  // True when an erase in `rendition` leaves blanks that look as they are shown in it.
  [[nodiscard]] bool Erasable(const Rendition& rendition) const;

  // What the terminal shows is not known: the colours reset and the front buffer forgotten.
  void StartAfresh(const ScreenModel& screen, std::string& out);
  // The rendition to erase the screen in, the one most blanks of the model have among those an
  // erase leaves right; nothing when no blank can be erased.
  [[nodiscard]] std::optional<Rendition> ErasingRendition(const ScreenModel& screen) const;
  // True when erasing the screen in `erase` and painting what is not blank then is fewer cells
  // than painting every cell that differs from the front buffer.
  [[nodiscard]] bool ErasingPays(const ScreenModel& screen, const Rendition& erase) const;
  void Erase(const Rendition& erase, const ScreenModel& screen, std::string& out);
  // Every cell that differs from the front buffer, in reading order.
  void PaintChanges(const ScreenModel& screen, std::string& out);
  void MoveTo(int column, int row, std::string& out);
  // Moves the cursor right along its row by sending the unchanged cells in between again, when
  // they are in the rendition last sent and take fewer than `limit` bytes.
  bool StepOver(int column, int row, std::size_t limit, std::string& out);
  void Paint(const Shown& cell, std::string& out);
  // An SGR for `rendition` unless it is the one last sent.
  void SendRendition(const Rendition& rendition, std::string& out);
  static std::size_t CellCount(const ScreenModel& screen);
  static const Cell& CellOf(const ScreenModel& screen, std::size_t index);

  TerminalTraits traits_;
  cp437::TerminalGlyphs glyphs_;
  bool jumped_ = false;
  bool valid_ = false;  // front_ is what the terminal shows
  int frontRows_ = 0;
  std::vector<Shown> front_;
  // Where the terminal's cursor stands; unknown after a character in the last column, where a
  // terminal without autowrap leaves it, and after an erase.
  bool cursorKnown_ = false;
  int cursorColumn_ = 0;
  int cursorRow_ = 0;
  // The rendition last sent; unknown until the first reset.
  bool renditionKnown_ = false;
  Rendition rendition_;
};
