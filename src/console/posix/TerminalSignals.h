// The signals a terminal program answers besides the termination signals (which the entry has
// answered, system/posix/TerminationSignals.h), and the self-pipe that tells the main loop about
// them. The handlers do only async-signal-safe work: restore the terminal or take it again, and
// write one byte to the pipe. Anything else (re-reading the window size, repainting) happens in the
// main loop when the pipe's descriptor is readable.
//
//   SIGTSTP                       restore with the closing clear, stop; on SIGCONT raw mode
//                                 again and a repaint, as at once when the stop is discarded
//                                 (orphaned group)
//   SIGCONT                       raw mode again, and a repaint
//   SIGWINCH                      a repaint at the new size
//
// A job started in the background is stopped by SIGTTOU at its first change of the settings and
// waits so for the foreground; continued in the background it is stopped again before it draws
// anything. A SIGTSTP that was ignored when the program started (a background job of a shell
// without job control, where a stopped program could not be brought back) stays ignored.
#pragma once

// Installs the handlers and makes the self-pipe; throws TerminalUnavailable when the pipe
// cannot be made. Calling it again does nothing.
void InstallTerminalSignals();

// The descriptor to poll next to the terminal: readable when TakeSignalEvents has something.
[[nodiscard]] int SignalWakeFd() noexcept;

struct SignalEvents {
  bool resized = false;    // the window may have changed size
  bool continued = false;  // the program was stopped and is running again
};
// Empties the self-pipe and gives what happened since the last call.
[[nodiscard]] SignalEvents TakeSignalEvents() noexcept;
