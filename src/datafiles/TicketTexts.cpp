// Drawing and writing out the starter tickets.
#include "datafiles/TicketTexts.h"

#include <algorithm>
#include <vector>

#include "datafiles/TextFileLine.h"

// Draws random tickets into an occupancy table, writes them as fixed-width lines, and checks such
// lines on the way back. TicketFileText reuses one table for all its tickets: DrawTicket clears
// and fills it, then TicketLine reads it by ascending number, so no sort is needed.
// TicketLineFault settles the column layout first and judges the numbers only once every field has
// parsed.
void DrawTicket(OccupancyTable& table, int numberCount, int pickCount, const RandomDraw& draw) {
  for (int number = 1; number <= numberCount; ++number) table[number] = false;
  for (int pick = 0; pick < pickCount; ++pick) {
    // Ends quickly: at most 7 of at least 33 numbers are ever taken.
    int number = 0;
    // Needs pickCount no greater than numberCount: with every number flagged, this loop would
    // never end.
    do {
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
    DrawTicket(table, numberCount, pickCount, draw);
    AppendLine(text, TicketLine(table, numberCount, pickCount).View());
  }
  return text;
}

namespace {

constexpr std::size_t kColumnsPerNumber = 2;
constexpr std::size_t kColumnsBetween = 1;

bool IsDigit(char character) {
  return character >= '0' && character <= '9';
}

// A number in its two columns: " 7" or "42", never "07", "7 " or "  ".
std::optional<int> FieldValue(std::string_view field) {
  // Reads two characters without a length check; the test of the line's length in TicketLineFault
  // guarantees them.
  if (!IsDigit(field[1])) return std::nullopt;
  if (field[0] == ' ') return field[1] - '0';
  if (field[0] < '1' || field[0] > '9') return std::nullopt;
  return (field[0] - '0') * 10 + (field[1] - '0');
}

}  // namespace

std::optional<TicketFault> TicketLineFault(std::string_view line, int numberCount, int pickCount) {
  constexpr std::size_t kStep = kColumnsPerNumber + kColumnsBetween;
  using Kind = TicketFault::Kind;
  // n numbers take 3n - 1 columns: six take 17, and 17 + 1 divides by 3. An empty line fails here,
  // since 0 + 1 does not.
  if ((line.size() + kColumnsBetween) % kStep != 0) return TicketFault{Kind::kColumns};
  std::vector<int> numbers;
  for (std::size_t at = 0; at < line.size(); at += kStep) {
    if (at > 0 && line[at - 1] != ' ') return TicketFault{Kind::kColumns};
    const std::optional<int> value = FieldValue(line.substr(at, kColumnsPerNumber));
    if (!value) return TicketFault{Kind::kColumns};
    numbers.push_back(*value);
  }
  if (static_cast<int>(numbers.size()) != pickCount) {
    return TicketFault{Kind::kCount, static_cast<int>(numbers.size())};
  }
  const auto outside = std::find_if(numbers.begin(), numbers.end(), [numberCount](int number) {
    return number < 1 || number > numberCount;
  });
  if (outside != numbers.end()) return TicketFault{Kind::kOutOfRange, *outside};
  for (std::size_t i = 1; i < numbers.size(); ++i) {
    // Compares with all earlier numbers, not just the neighbour, and before the order test, so 3,
    // 9, 3 is reported as repeated rather than as not ascending.
    for (std::size_t before = 0; before < i; ++before) {
      if (numbers[before] == numbers[i]) return TicketFault{Kind::kRepeated, numbers[i]};
    }
    if (numbers[i] < numbers[i - 1]) return TicketFault{Kind::kNotAscending, numbers[i]};
  }
  return std::nullopt;
}
