// PortableConsole: the console the program runs on, over the platform's ConsolePort: the policy
// of the console, written once for every platform in portable code, while the port below it only
// tells what happened and draws what it is handed. It shows the screen model before each wait for a
// key, before the bell and on Flush; it follows the window, shows a request for a larger window
// while the form does not fit, and has everything painted anew after a resize or a stop and
// continue. The closing clear is shown as the window cleared in the console's own colours.
//
// Keys typed while the window is too small are dropped: they were typed at a screen that did not
// show the form. A lost console throws TerminalLost from NextKey, RingBell or Flush.
#pragma once

#include <deque>
#include <memory>

#include "console/ConsolePort.h"
#include "console/Key.h"
#include "console/ScreenModel.h"

class PortableConsole {
 public:
  explicit PortableConsole(std::unique_ptr<ConsolePort> port);
  PortableConsole(const PortableConsole&) = delete;
  PortableConsole& operator=(const PortableConsole&) = delete;
  // Restores the console (as Close does, without showing anything more).
  ~PortableConsole() = default;

  ScreenModel& Screen() { return screen_; }
  // Shows everything written so far, then waits for the next key press.
  Key NextKey();
  // Shows everything written so far, then sounds the bell. The cursor does not move.
  void RingBell();
  // Shows everything written so far (the program is about to leave or to report).
  void Flush();
  // Shows the screen, which the program has just cleared for good, as the console's own blank
  // window: in the console's default colours rather than the model's, the cursor at the top left,
  // so that it looks as it did before the run. Nothing of the model is shown after it.
  void FlushClosingClear();

  // Shows what is left to show, then restores the console. The cursor stays where the model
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
