// The parametrised control sequences.
#include "console/AnsiSequences.h"

#include <array>

namespace ansi {
namespace {

// The PC palette runs black, blue, green, cyan, red, magenta, brown, light grey; ANSI's runs
// black, red, green, yellow, blue, magenta, cyan, white.
constexpr std::array<int, 8> kAnsiColourOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kSgrBlink = 5;
constexpr int kSgrReverse = 7;
constexpr int kSgrForeground = 30;
constexpr int kSgrBrightForeground = 90;
constexpr int kSgrBackground = 40;

}  // namespace

std::string CursorPosition(int column, int row) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string GraphicRendition(TextAttribute attribute) {
  const int foreground = ForegroundOf(attribute);
  const int background = BackgroundOf(attribute);
  std::string sequence = "\x1b[0;";
  if (BlinkOf(attribute)) sequence += std::to_string(kSgrBlink) + ";";
  const int foregroundBase = foreground < 8 ? kSgrForeground : kSgrBrightForeground;
  sequence += std::to_string(foregroundBase + kAnsiColourOfPc[foreground & 7]);
  sequence += ";";
  sequence += std::to_string(kSgrBackground + kAnsiColourOfPc[background]);
  sequence += "m";
  return sequence;
}

std::string OwnColoursRendition(bool blink, bool reverse) {
  std::string sequence = "\x1b[0";
  // Appended piece by piece: a literal in front of a temporary trips a false -Wrestrict in GCC 12.
  if (blink) sequence.append(";").append(std::to_string(kSgrBlink));
  if (reverse) sequence.append(";").append(std::to_string(kSgrReverse));
  sequence += "m";
  return sequence;
}

}  // namespace ansi
