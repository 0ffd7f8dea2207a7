// PlatformConsole: the console the program runs on, over the platform's ConsolePort. It shows
// the screen model before each wait for a key, before the bell and on Flush; it follows the
// window, shows a request for a larger window while the form does not fit, and has everything
// painted anew after a resize or a stop and continue. The closing clear is shown as the window
// cleared in the console's own colours.
//
// Keys typed while the window is too small are dropped: they were typed at a screen that did not
// show the form. A lost console throws TerminalLost from NextKey, RingBell or Flush.
#pragma once

#include <deque>
#include <memory>

#include "console/Console.h"
#include "console/ConsolePort.h"
#include "console/ScreenModel.h"

class PlatformConsole : public ConsoleBackend {
 public:
  explicit PlatformConsole(std::unique_ptr<ConsolePort> port);
  // Gives the console back (as Close does, without showing anything more).
  ~PlatformConsole() override = default;

  ScreenModel& Screen() override { return screen_; }
  Key NextKey() override;
  void RingBell() override;
  void Flush() override;
  void FlushClosingClear() override;

  // Shows what is left to show, then gives the console back. The cursor stays where the model
  // has it.
  void Close();

 private:
  // Brings the window up to date: the screen, or the notice while the window is too small; then
  // the bell when `bell`.
  void Show(bool bell);
  void Take(const ConsoleEvent& event);
  void FollowWindow();

  std::unique_ptr<ConsolePort> port_;
  ScreenModel screen_;
  std::deque<Key> keys_;
  WindowSize size_;
  bool repaint_ = true;
  bool noticeShown_ = false;
  bool closingCleared_ = false;  // the window shows the closing clear, and nothing more is drawn
};
