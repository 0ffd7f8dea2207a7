// The setup form of the Windows build, run under wine in a real terminal and driven like the
// POSIX program (FormDriver): `wine lotto-setup.exe` in an 80x25 tmux pane, in the wine prefix
// the Windows build's tests share, with a UTF-8 locale (wine draws the console's cells in the
// terminal in the locale's character set). Skipped where tmux, wine or the executable is missing.
//
// What wine's console (wine 8.0) shows differs from a terminal program in ways the checks allow
// for:
// - colours: attribute 07 is drawn in the terminal's default colours (SGR 0), and a black
//   background as the default or as black depending on the cell before; ShownInColours compares
//   through that.
// - the bell: WriteConsoleW of code 7 reaches the terminal as nothing, so no bell is counted.
// - the console exists only while standard input is the terminal, and the window's size is
//   read once at start (a resized pane sends no window event).
// - the erased ends of rows: wine ends each row it draws with an erase to the end of the line
//   in the terminal's default colours, where tmux then reports no cells; Screen() fills them in
//   so.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "e2e/FormDriver.h"

namespace wineform {

// True when wine can be run here.
[[nodiscard]] bool WineAvailable();
// The name wine gives a path of the host: its drive Z: is the root.
[[nodiscard]] std::string WindowsPath(std::string path);

// True when `shown`, an SGR colour code from the capture, is how wine shows `expected`.
[[nodiscard]] bool ShownAs(int shown, int expected);
// ColouredScreen::InColours through ShownAs: a blank shows its background only.
[[nodiscard]] bool ShownInColours(const formdriver::ColouredScreen& screen, int column, int row,
                                  int length, int foreground, int background);

class WineFormTest : public formdriver::FormTest {
 protected:
  void SetUp() override;
  // Starts the Windows program (`options.command`, lotto-setup.exe when empty) under wine.
  TmuxSession& StartUnderWine(TmuxOptions options = {});
  // The pane's cells as wine leaves them (the erased ends of rows in the default colours).
  [[nodiscard]] formdriver::ColouredScreen Screen() const;
};

}  // namespace wineform
