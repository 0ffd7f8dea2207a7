// The signals a terminal program must answer, and the self-pipe that tells the main loop about
// them. The handlers do only async-signal-safe work: give the terminal back, the run's clean-up
// (removing data files not yet in place), re-raise or _exit, or write one byte to the pipe.
// Anything else (re-reading the window size, repainting) happens in the main loop when the pipe's
// descriptor is readable.
//
//   SIGTERM SIGHUP SIGQUIT        give back, clean up, die by the same signal
//   SIGINT                        give back, clean up, _exit(255), no report
//   SIGSEGV SIGBUS SIGFPE SIGILL
//   SIGABRT                       give back, clean up, die by the same signal
//   SIGTSTP                       give back, stop; on SIGCONT raw mode again and a repaint,
//                                 as at once when the stop is discarded (orphaned group)
//   SIGWINCH                      a repaint at the new size
//   SIGPIPE                       ignored
//   SIGXFSZ                       ignored: a write past a file-size limit fails as EFBIG
//
// An ending signal or SIGTSTP that was ignored when the program started (nohup, a background job
// of a shell without job control, where a stopped program could not be brought back) stays
// ignored.
#pragma once

#include "console/ConsolePort.h"

// Installs the handlers and makes the self-pipe; throws TerminalUnavailable when the pipe
// cannot be made. Calling it again only replaces `cleanup`, which an ending handler runs after
// giving the terminal back.
void InstallTerminalSignals(EndingCleanup cleanup);

// The descriptor to poll next to the terminal: readable when TakeSignalEvents has something.
[[nodiscard]] int SignalWakeFd() noexcept;

struct SignalEvents {
  bool resized = false;    // the window may have changed size
  bool continued = false;  // the program was stopped and is running again
};
// Empties the self-pipe and gives what happened since the last call.
[[nodiscard]] SignalEvents TakeSignalEvents() noexcept;
