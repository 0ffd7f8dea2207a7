// Reading one terminfo entry with setupterm, tigetflag and tigetnum, and letting it go again.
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
  described.backgroundColourErase = tigetflag("bce") > 0;
  // Absent is -1, and -2 would be a name that is no number.
  const int colours = tigetnum("colors");
  described.colours = colours > 0 ? colours : 0;
  (void)del_curterm(cur_term);
  return described;
}
