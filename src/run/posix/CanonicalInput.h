// Standard input read in the terminal's canonical mode, for the plain dialogue: whole lines, the
// terminal's own line editing, Enter ending a line and Ctrl-C raising SIGINT. Most terminals are
// in that mode already and are not touched at all; only the settings the dialogue depends on
// (ICANON, ISIG, ICRNL) are switched on when they are off, and the user's settings are given
// back exactly. Echo is left as it is: an editor's shell buffer turns it off because it shows
// the typing itself.
//
// As with raw mode, the change is recorded before it is made, so a signal handler always finds
// what it has to undo.
#pragma once

// For as long as it lives: `fd` in canonical mode when it is a terminal; anything else (a pipe,
// a file, /dev/null) is left alone.
class CanonicalInputScope {
 public:
  explicit CanonicalInputScope(int fd) noexcept;
  CanonicalInputScope(const CanonicalInputScope&) = delete;
  CanonicalInputScope& operator=(const CanonicalInputScope&) = delete;
  ~CanonicalInputScope();

  // True when `fd` is a terminal.
  [[nodiscard]] bool Terminal() const noexcept { return terminal_; }

 private:
  bool terminal_ = false;
};

// Restores the user's settings if they were changed, while the process's group is the
// terminal's foreground. Safe to call twice; async-signal-safe.
void RestoreInputSettings() noexcept;
