// Drawing and writing out the starter tickets.
#include "datafiles/TicketTexts.h"

#include "datafiles/TextFileLine.h"

// Draws each ticket as flags in a table and reads them back in ascending order, so no sorting is
// needed and a repeated number shows as a flag already set.
void DrawTicket(OccupancyTable& table, int numberCount, int pickCount, const RandomDraw& draw) {
  for (int number = 1; number <= numberCount; ++number) table[number] = false;
  for (int pick = 0; pick < pickCount; ++pick) {
    // Ends quickly: at most 7 of at least 33 numbers are ever taken.
    int number = 0;
    do {
      // The draw starts at 0 and ticket numbers at 1: with a numberCount of 49, 0 becomes 1 and 48
      // becomes 49.
      number = static_cast<int>(draw(static_cast<std::uint32_t>(numberCount))) + 1;
    } while (table[number]);
    table[number] = true;
  }
}

ShortText TicketLine(const OccupancyTable& table, int numberCount, int pickCount) {
  ShortText line;
  int written = 0;
  for (int number = 1; number <= numberCount && written < pickCount; ++number) {
    if (!table[number]) continue;
    if (written > 0) line.Append(' ');
    if (number < 10) line.Append(' ');
    line.Append(std::to_string(number));
    ++written;
  }
  return line;
}

std::string TicketFileText(int numberCount, int pickCount, const RandomDraw& draw) {
  std::string text;
  OccupancyTable table{};
  for (int ticket = 0; ticket < kTicketsPerFile; ++ticket) {
    // DrawTicket clears the previous ticket's flags first, so one table serves the whole file.
    DrawTicket(table, numberCount, pickCount, draw);
    AppendLine(text, TicketLine(table, numberCount, pickCount).View());
  }
  return text;
}
