// TerminalConsole: the console realised on a POSIX terminal. It opens the controlling terminal,
// puts it in raw mode for as long as it lives and copies the screen model to it: in one write,
// changed cells only, before each wait for a key, before the bell and on Flush. It follows the
// window's size, shows a request for a larger window while the form does not fit, and repaints
// everything after a resize or a stop and continue.
//
// Keys typed while the window is too small are dropped: they were typed at a screen that did not
// show the form. A lost terminal (end of input, a read or write error, a hang-up) throws
// TerminalLost from NextKey, RingBell or Flush.
#pragma once

#include <deque>
#include <string>

#include "console/Console.h"
#include "console/KeyDecoder.h"
#include "console/ScreenModel.h"
#include "console/ScreenRenderer.h"
#include "console/TerminalDevice.h"
#include "console/TerminalRawMode.h"
#include "console/TerminalSignals.h"

class TerminalConsole : public ConsoleBackend {
 public:
  // Opens the terminal and enters raw mode; throws TerminalUnavailable (nothing shown) when
  // there is no terminal to run on. `cleanup` runs when a signal ends the run.
  explicit TerminalConsole(SignalCleanup cleanup = nullptr);
  // Gives the terminal back (as Close does, without showing anything more).
  ~TerminalConsole() override = default;

  ScreenModel& Screen() override { return screen_; }
  Key NextKey() override;
  void RingBell() override;
  void Flush() override;

  // Shows what is left to show, then gives the terminal back: line settings as they were,
  // colours reset, cursor shown, autowrap on. The cursor stays where the model has it.
  void Close();

 private:
  // Writes Update() when there is something to show.
  void Show();
  // The bytes that bring the terminal up to date: the changed part of the model, or the notice
  // when the window is too small; empty when it is up to date.
  std::string Update();
  void FollowWindowSize();
  void WaitForKeys();

  TerminalDevice device_;
  RawModeScope rawMode_;
  ScreenModel screen_;
  ScreenRenderer renderer_;
  KeyDecoder decoder_;
  std::deque<Key> keys_;
  WindowSize size_;
  bool noticeShown_ = false;
};
