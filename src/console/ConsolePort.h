// The console port: what a platform gives the program of its console (a terminal on POSIX, a
// console window on Windows), realised in the platform's folder (console/posix/). The platform
// only tells what happened and draws what it is handed; every policy of the console (the
// small-window notice, the keys dropped while it shows, the repaint after a resize or a
// continue) is PortableConsole's, written once above the port.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/Key.h"
#include "console/ScreenModel.h"

// A window's size in character cells.
struct WindowSize {
  int columns = 80;
  int rows = 25;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// What ended a wait for the console.
struct ConsoleEvent {
  enum class Kind {
    kKeys,       // keys were typed: `keys`, in order (none when a wait ended without a whole key)
    kResized,    // the window may have changed its size
    kContinued,  // the program runs again after a stop: the window may show anything now
    kTimedOut,   // nothing happened within the timeout
    kLost,       // the console is gone (end of input, a hang-up, an error): `reason` says how
  };
  Kind kind = Kind::kTimedOut;
  std::vector<Key> keys;
  std::string reason;
};

// How the screen is drawn once.
struct PresentOptions {
  bool repaint = false;  // what the window shows is not known: every cell is drawn
  bool bell = false;     // the bell rings once the screen is drawn, in the same output
};

class ConsolePort {
 public:
  ConsolePort() = default;
  ConsolePort(const ConsolePort&) = delete;
  ConsolePort& operator=(const ConsolePort&) = delete;
  // Restores the console, as Restore does.
  virtual ~ConsolePort() = default;

  // The window's size now.
  [[nodiscard]] virtual WindowSize Size() = 0;
  // A resize or a continue that happened and has not been told yet, so that it is followed
  // before the screen is drawn; it neither waits nor reads input. A continue stands for a resize
  // too.
  [[nodiscard]] virtual std::optional<ConsoleEvent> TakeWindowEvent() = 0;
  // Waits for the next event, at most `timeout` (without one, for as long as it takes).
  [[nodiscard]] virtual ConsoleEvent NextEvent(
      std::optional<std::chrono::milliseconds> timeout) = 0;

  // Brings the window to show `screen`, its cells and its cursor. Throws TerminalLost when the
  // console does not take it.
  virtual void Present(const ScreenModel& screen, PresentOptions options) = 0;
  // Clears the window in the console's own default colours and shows `lines` from the top left,
  // each fitted to the window already. Throws TerminalLost.
  virtual void PresentNotice(const std::vector<std::string>& lines) = 0;
  // Rings the bell; nothing on the window changes. Throws TerminalLost.
  virtual void RingBell() = 0;

  // Restores the console as the run found it (its settings, its colours, the cursor shown);
  // what the window shows stays. Safe to call twice.
  virtual void Restore() noexcept = 0;
};

// Opens the platform's console for the run. Throws TerminalUnavailable when there is none the
// form can run on; nothing has been shown then.
[[nodiscard]] std::unique_ptr<ConsolePort> OpenConsolePort();

// Restores the console where no port object is at hand: the fatal stop, an exception nothing
// caught. Async-signal-safe, and safe to call twice or when no console was opened.
void RestoreConsole() noexcept;
// The same for an end by a termination signal or a console-control event
// (system/TerminationHandlers.h): the window left as a normal end leaves it (a terminal gets the
// closing clear), and nothing waited for, so that a console that takes no output cannot hold the
// end up. Async-signal-safe.
void RestoreConsoleForTermination() noexcept;
