// TerminalTraits: what the screen renderer may assume of the terminal it draws on, and how that
// is decided from what the terminal database says of the terminal's type and from NO_COLOR.
//
// Two things differ between the terminals in use. Some fill the cells an erase clears with the
// background colour last set (terminfo's "bce": xterm, the Linux console, rxvt); others fill
// them with their own default colours (GNU screen, tmux, vt100-class terminals), which on a light
// terminal is white. And some show no colours at all (xterm-mono, vt100), while a user may ask
// for none (NO_COLOR).
#pragma once

#include <optional>

struct TerminalTraits {
  // An erase fills the cells in the background colour last set. Without it the renderer erases
  // only in the terminal's own colours and paints every cell that shows a colour.
  bool backgroundColourErase = true;
  // Colours are shown. Without them every cell is in the terminal's own colours, and a cell whose
  // background is not black (the form's header, black on light grey) is in reverse video.
  bool colour = true;
  friend bool operator==(const TerminalTraits&, const TerminalTraits&) = default;
};

// What the terminal database tells of a terminal type.
struct TerminalDescription {
  bool backgroundColourErase = false;
  int colours = 0;  // how many it shows; 0 when it shows none
  friend bool operator==(const TerminalDescription&, const TerminalDescription&) = default;
};

// The fewest colours the form needs: the eight of the PC palette's backgrounds.
inline constexpr int kColoursNeeded = 8;

// The traits for a terminal the database describes as `described` (nothing when it has no entry
// for the type), with NO_COLOR set to `noColour` (nullptr when it is not set). A type without an
// entry is taken to erase in its own colours, which explicit blanks make right on any terminal,
// and to show colours, as every terminal emulator in use does. NO_COLOR set to anything but the
// empty text asks for no colours.
[[nodiscard]] TerminalTraits ChooseTerminalTraits(
    const std::optional<TerminalDescription>& described, const char* noColour) noexcept;
