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
// - the bell: wine's console drops the bell written to it (WriteConsoleW of code 7) instead of
//   sending a BEL to the terminal, but says so on its debug channel, "fixme:console". The
//   sessions have that channel on and wine's own messages written to a file of their own, where
//   Bells() counts the bells the program rang through the console.
// - the console exists only while standard input is the terminal, and the window's size is
//   read once at start (a resized pane sends no window event).
// - a Ctrl-C typed in the pane reaches every wine program of the terminal as a control event;
//   cmd, which sends the program's streams to the session's files, ends on it. A session where
//   Ctrl-C is typed starts the program without cmd, its streams on the terminal.
// - the erased ends of rows: wine ends each row it draws with an erase to the end of the line
//   in the terminal's default colours, where tmux then reports no cells; Screen() fills them in
//   so.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "e2e/FormDriver.h"
#include "e2e/TmuxSession.h"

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

// How the program is started under wine.
struct WineStart {
  // The program's standard output and error in the session's files (through cmd), or on the
  // terminal (wine alone, in a process group of its own: for a session where Ctrl-C is typed).
  bool streamsToFiles = true;
  // Lines the shell writes to the terminal before the program starts, so that it starts with
  // the cursor further down.
  int linesBefore = 0;
  // The console's text attributes, as cmd's `color` sets them (two hex digits, background
  // first), before the program starts; empty for the console's own. Needs the streams in files.
  std::string consoleColours;
};

// `options` with its command (the Windows program and its arguments, lotto-setup.exe when
// empty) run under wine as `start` says, and wine's environment.
[[nodiscard]] TmuxOptions UnderWine(TmuxOptions options, const WineStart& start = {});
// Has the wine prefix's server running, booted and freshly used, from outside any terminal,
// before a session starts: a program that found no server would have wine start and boot one
// with the session's terminal as its streams, and those background programs would read the
// keys typed there.
void ReadyWine();
// The bells the program of `session` rang through wine's console so far.
[[nodiscard]] int Bells(const TmuxSession& session);

class WineFormTest : public formdriver::FormTest {
 protected:
  void SetUp() override;
  // Starts the Windows program in an 80x25 pane, recorded from its first byte.
  TmuxSession& StartUnderWine(TmuxOptions options = {}, const WineStart& start = {});
  // The pane's cells as wine leaves them (the erased ends of rows in the default colours).
  [[nodiscard]] formdriver::ColouredScreen Screen() const;
  [[nodiscard]] int Bells() const { return wineform::Bells(Session()); }
  bool WaitForBells(int count) const;
};

}  // namespace wineform
