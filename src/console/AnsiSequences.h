// The ECMA-48 (ANSI) control sequences the console sends, each named once by its mnemonic.
// Every terminal in use (xterm and its kin, tmux, screen, the Linux console) understands them.
#pragma once

#include <string>
#include <string_view>

#include "console/TextAttribute.h"

namespace ansi {

constexpr std::string_view kBell = "\a";               // BEL: sound the bell
constexpr std::string_view kEraseDisplay = "\x1b[2J";  // ED 2: erase the whole display
constexpr std::string_view kCursorHome = "\x1b[H";     // CUP: cursor to the top left
constexpr std::string_view kSgrReset = "\x1b[0m";      // SGR 0: default colours, no blink
constexpr std::string_view kShowCursor = "\x1b[?25h";  // DECTCEM set: cursor visible
constexpr std::string_view kHideCursor = "\x1b[?25l";  // DECTCEM reset: cursor hidden
constexpr std::string_view kAutowrapOff = "\x1b[?7l";  // DECAWM reset: no wrap at the margin
constexpr std::string_view kAutowrapOn = "\x1b[?7h";   // DECAWM set: wrap at the margin

// CUP: cursor to (column, row), counted from 1.
std::string CursorPosition(int column, int row);
// SGR 0;[5;]fg;bg: the colours of a PC text attribute, starting from a reset so that nothing
// set earlier stays. PC colours are mapped to the ANSI palette, bright foregrounds to 90-97.
std::string GraphicRendition(TextAttribute attribute);
// SGR 0[;5][;7]: the terminal's own colours, blinking and in reverse video as asked.
std::string OwnColoursRendition(bool blink, bool reverse);

}  // namespace ansi
