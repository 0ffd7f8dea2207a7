// Raw mode: the terminal settings the console runs under, and the record of how to undo them.
// Keys arrive one byte at a time without echo; Ctrl-C, Ctrl-Z, Ctrl-\, Ctrl-S, Ctrl-Q, Ctrl-V
// and Ctrl-O reach the program as bytes instead of acting on it; CR stays CR. Autowrap is off
// while raw, because the screen model wraps its own lines.
//
// Every change is recorded at the moment it is made, before the call that makes it, so that
// whatever interrupts the run (a signal, an exception, the fatal stop) finds exactly what it has
// to undo. The undo itself only calls tcsetattr() and write(), so signal handlers use it.
#pragma once

#include <termios.h>

// The settings for raw mode, derived from the user's `original` ones: no canonical input, no
// echo, no signal keys, no flow control, no extended input processing, no CR or NL mapping,
// reads of at least one byte. Output processing is left as the user had it.
[[nodiscard]] termios RawTermios(const termios& original) noexcept;

// Waits for the process's group to be the terminal's foreground (stopped, as a job started in the
// background is, until `fg`), then saves the terminal's settings (the first time), applies raw
// mode at once (keys typed ahead are kept) and switches autowrap off. Calling it again while raw
// does nothing. Throws TerminalUnavailable when the settings cannot be read or set, or the group
// is in the background with no way to the foreground, TerminalLost when the terminal does not
// take output.
void EnterRawMode(int fd);

// Restores the terminal: colours reset, cursor shown, autowrap on, then the saved settings
// exactly. Does nothing when nothing was changed, so it is safe to call twice. Never moves the
// cursor and prints nothing. Changes nothing while the process's group is not the terminal's
// foreground: the terminal is then another job's. Async-signal-safe.
void LeaveRawMode() noexcept;
// The same for a signal that ends the process, which leaves the window as a normal end does: the
// closing clear (the terminal's own colours, the cursor top left) goes before the resets. They
// are written only as far as the terminal takes them at once and dropped otherwise, and the
// settings are restored regardless, so that a terminal that reads no output cannot hold the end
// up. Async-signal-safe.
void LeaveRawModeForTermination() noexcept;

// Raw mode for as long as it lives: entered by the constructor, left by the destructor.
class RawModeScope {
 public:
  explicit RawModeScope(int fd) { EnterRawMode(fd); }
  RawModeScope(const RawModeScope&) = delete;
  RawModeScope& operator=(const RawModeScope&) = delete;
  ~RawModeScope() { LeaveRawMode(); }
};

// For a stop signal: restores the terminal like LeaveRawModeForTermination, the closing clear
// first, but waiting for the terminal to take it all, and remembers that raw mode is wanted.
// Async-signal-safe.
void SuspendRawModeForSignal() noexcept;
// For the continue signal: applies the raw settings again when raw mode is wanted and the process
// is the terminal's foreground; the screen modes and the picture are the main loop's to restore.
// Async-signal-safe.
void ResumeRawModeForSignal() noexcept;
// After a continue, before anything is drawn: waits for the foreground as EnterRawMode does (a
// job continued in the background stops again), then applies the raw settings if the continue
// signal could not. Throws TerminalLost when the group has no way to the foreground.
void ResumeRawMode();
