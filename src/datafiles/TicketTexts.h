// The random starter tickets: drawing one ticket into the occupancy table, the line it makes, and
// a whole ticket file of five lines. Pure functions over an injected draw, so tests can script
// the numbers or seed the generator. And the way back, for a check: what is wrong with a line
// as a ticket of the lottery.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "text/ShortText.h"

inline constexpr int kLargestNumberCount = 55;
inline constexpr int kTicketsPerFile = 5;

// One flag per number 1 to 55 (entry 0 unused); only 1 to the number count is ever touched.
using OccupancyTable = std::array<bool, kLargestNumberCount + 1>;
// A uniform whole number in 0 to n - 1.
using RandomDraw = std::function<std::uint32_t(std::uint32_t)>;

// Clears the flags 1 to numberCount, then flags pickCount different numbers, drawing again while
// a drawn number is already flagged.
void DrawTicket(OccupancyTable& table, int numberCount, int pickCount, const RandomDraw& draw);
// The flagged numbers ascending, each right-aligned in width 2, one blank between, no line end:
// " 3 14 22 31 40 49". Stops after pickCount numbers.
ShortText TicketLine(const OccupancyTable& table, int numberCount, int pickCount);
// Five drawn tickets, each line ended by CR LF.
std::string TicketFileText(int numberCount, int pickCount, const RandomDraw& draw);

// What keeps a line from being a ticket as TicketLine writes one.
struct TicketFault {
  enum class Kind {
    kColumns,      // not numbers of two columns each, right-aligned, one blank between
    kCount,        // `number` numbers, not the pick count
    kOutOfRange,   // `number` is not from 1 to the number count
    kRepeated,     // `number` is there twice
    kNotAscending  // `number` comes after a greater one
  };
  Kind kind = Kind::kColumns;
  int number = 0;
  friend bool operator==(const TicketFault&, const TicketFault&) = default;
};

// The first thing wrong with `line` (without its line end) as a ticket of `pickCount` different
// numbers from 1 to `numberCount` in TicketLine's columns, in that order of questions; nothing
// for a line TicketLine could have written.
[[nodiscard]] std::optional<TicketFault> TicketLineFault(std::string_view line, int numberCount,
                                                         int pickCount);
