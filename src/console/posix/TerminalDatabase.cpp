// Reading one terminfo entry with setupterm and its capabilities, and letting it go again.
#include "console/posix/TerminalDatabase.h"

// The curses headers define a macro for every capability and routine name (columns, lines, bell,
// clear, move, timeout, ...), so they come last and nothing below is named like one of them.
#include <curses.h>
#include <term.h>

std::optional<TerminalDescription> DescribeTerminal(const char* type) noexcept {
  if (type == nullptr || type[0] == '\0') return std::nullopt;
  int found = 0;
  // No descriptor: the library then neither asks the terminal its settings nor its size. With
  // `found` given it prints nothing when the type has no entry or memory runs short.
  if (setupterm(type, -1, &found) != OK) return std::nullopt;
  TerminalDescription described;
  // The capabilities are read where the entry holds them, by the header's names for them, not
  // looked up by their short names with tigetflag and tigetnum: the lookup builds a table of
  // every name the first time, and when memory runs short there, the library reads through the
  // null it got (SIGSEGV) instead of failing.
  described.backgroundColourErase = back_color_erase > 0;
  // Absent is -1 (ABSENT_NUMERIC), cancelled -2.
  const int colours = max_colors;
  described.colours = colours > 0 ? colours : 0;
  (void)del_curterm(cur_term);
  return described;
}
