// The signals a terminal program must answer, and the self-pipe that tells the main loop about
// them. The handlers do only async-signal-safe work: restore the terminal, the run's clean-up
// (removing data files not yet in place), re-raise or _exit, or write one byte to the pipe.
// Anything else (re-reading the window size, repainting) happens in the main loop when the pipe's
// descriptor is readable.
//
//   every ending signal           restore with the closing clear of a normal end, clean up,
//                                 die by the same signal (EndingSignals.h: SIGINT, SIGTERM,
//                                 SIGHUP, SIGQUIT, the faults, SIGUSR1, SIGALRM, ..., SIGRTMIN
//                                 to SIGRTMAX)
//   SIGTSTP                       restore, stop; on SIGCONT raw mode again and a repaint,
//                                 as at once when the stop is discarded (orphaned group)
//   SIGWINCH                      a repaint at the new size
//   SIGPIPE SIGXFSZ               ignored: the write fails instead
//
// An ending signal restores only what the run changed, and only while the process's group is
// the terminal's foreground (a job in the background changes nothing of the terminal another job
// has), without waiting for a terminal that reads no output; while it ends, the stop signals are
// deferred, so the process never stops itself on the way out, in the foreground or in the
// background, stopped before or not. A job started in the background is stopped by SIGTTOU at its
// first change of the settings and waits so for the foreground; continued in the background it
// is stopped again before it draws anything.
//
// An ending signal or SIGTSTP that was ignored when the program started (nohup, a background job
// of a shell without job control, where a stopped program could not be brought back) stays
// ignored, but for the faults, which the kernel delivers for the program's own fault all the
// same.
#pragma once

#include "console/ConsolePort.h"

// Installs the handlers and makes the self-pipe; throws TerminalUnavailable when the pipe
// cannot be made. Calling it again only replaces `cleanup`, which an ending handler runs after
// restoring the terminal.
void InstallTerminalSignals(EndingCleanup cleanup);

// The descriptor to poll next to the terminal: readable when TakeSignalEvents has something.
[[nodiscard]] int SignalWakeFd() noexcept;

struct SignalEvents {
  bool resized = false;    // the window may have changed size
  bool continued = false;  // the program was stopped and is running again
};
// Empties the self-pipe and gives what happened since the last call.
[[nodiscard]] SignalEvents TakeSignalEvents() noexcept;
