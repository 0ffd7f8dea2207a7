// The parametrised control sequences.
#include "console/AnsiSequences.h"

namespace ansi {

std::string CursorPosition(int column, int row) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace ansi
