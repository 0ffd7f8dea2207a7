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

// Saves the terminal's settings (the first time), applies raw mode at once (keys typed ahead are
// kept) and switches autowrap off. Calling it again while raw does nothing. Throws
// TerminalUnavailable when the settings cannot be read or set, TerminalLost when the terminal
// does not take output.
void EnterRawMode(int fd);

// Gives the terminal back: colours reset, cursor shown, autowrap on, then the saved settings
// exactly. Does nothing when nothing was changed, so it is safe to call twice. Never moves the
// cursor and prints nothing. Async-signal-safe.
void LeaveRawMode() noexcept;

// Raw mode for as long as it lives: entered by the constructor, left by the destructor.
class RawModeScope {
 public:
  explicit RawModeScope(int fd) { EnterRawMode(fd); }
  RawModeScope(const RawModeScope&) = delete;
  RawModeScope& operator=(const RawModeScope&) = delete;
  ~RawModeScope() { LeaveRawMode(); }
};

// For a stop signal: gives the terminal back like LeaveRawMode but remembers that raw mode is
// wanted. Async-signal-safe.
void SuspendRawModeForSignal() noexcept;
// For the continue signal: applies the raw settings again when raw mode is wanted; the screen
// modes and the picture are the main loop's to put back. Async-signal-safe.
void ResumeRawModeForSignal() noexcept;
