// Drawing tickets and writing them out: the line format, the redraw of a taken number, and whole
// ticket files from the seeded generator.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/RandomNumbers.h"
#include "datafiles/TicketTexts.h"

namespace {

// Checks how a ticket is drawn and how it is turned into text. Both steps share an OccupancyTable:
// DrawTicket clears it and sets one flag for each number drawn, and TicketLine reads the flags
// back in ascending order. Scripted draws make single cases exact, while whole files come from
// Random, whose state is shared by the whole program, so a test that uses it calls SeedRandom
// first. TicketLineFault goes the other way and judges a finished line, both written ones and
// hand-made bad ones.
OccupancyTable Flags(std::initializer_list<int> numbers) {
  OccupancyTable table{};
  // The number itself is the index, with no shift by one, unlike the 0-based values a draw
  // returns.
  for (const int number : numbers) table[number] = true;
  return table;
}

// A draw that returns the scripted values (already 0-based) in turn.
RandomDraw Scripted(std::vector<std::uint32_t> values) {
  // The position lives inside the lambda, hence mutable. The bound is ignored, and at() throws
  // once the script runs out, so a draw too many fails the test.
  return [values, next = std::size_t{0}](std::uint32_t) mutable { return values.at(next++); };
}

TEST(TicketTexts, LineIsWidthTwoNumbersAscendingWithOneBlankBetween) {
  EXPECT_EQ(TicketLine(Flags({3, 14, 22, 31, 40, 49}), 49, 6).Str(), " 3 14 22 31 40 49");
  EXPECT_EQ(TicketLine(Flags({1, 2, 3, 4, 5}), 33, 5).Str(), " 1  2  3  4  5");
  EXPECT_EQ(TicketLine(Flags({10, 20, 30, 40, 50, 54, 55}), 55, 7).Str(), "10 20 30 40 50 54 55");
}

TEST(TicketTexts, LineLooksOnlyAtTheLotterysNumbers) {
  // A flag above the number count is not part of this lottery's table.
  EXPECT_EQ(TicketLine(Flags({1, 2, 3, 4, 5, 34}), 33, 5).Str(), " 1  2  3  4  5");
}

TEST(TicketTexts, TakenNumberIsDrawnAgain) {
  OccupancyTable table = Flags({7, 8, 9});  // left over from a line before: cleared first
  // Draws are 0-based: 4 gives 5, the next two 4s are refused as taken, 0 gives 1, 48 gives 49,
  // the second 0 is refused, and 10 and 20 give 11 and 21. Five numbers take all eight values.
  DrawTicket(table, 49, 5, Scripted({4, 4, 4, 0, 48, 0, 10, 20}));
  EXPECT_EQ(TicketLine(table, 49, 5).Str(), " 1  5 11 21 49");
  EXPECT_FALSE(table[7] || table[8] || table[9]);
}

TEST(TicketTexts, DrawAsksForTheNumberCount) {
  OccupancyTable table{};
  std::vector<std::uint32_t> bounds;
  DrawTicket(table, 37, 5, [&](std::uint32_t n) {
    bounds.push_back(n);
    // Returns 1 to 5 in turn, so nothing repeats and exactly five bounds are recorded.
    return static_cast<std::uint32_t>(bounds.size());
  });
  EXPECT_EQ(bounds, std::vector<std::uint32_t>(5, 37));
}

TEST(TicketTexts, SeededFileIsFixed) {
  SeedRandom(20);
  // Pins the generator and the order of draws together: a change to either alters these lines,
  // even if the tickets stay valid.
  EXPECT_EQ(TicketFileText(49, 6, Random),
            " 5 22 39 43 44 47\r\n"
            " 9 28 39 40 44 46\r\n"
            " 4 15 24 26 40 45\r\n"
            " 9 13 16 23 39 49\r\n"
            " 4 14 32 40 42 49\r\n");
}

// The size is 5 * (3 * pickCount + 1): six picks make lines of 17 characters plus CR LF, and 5 *
// 19 = 95.
struct TicketCase {
  int numberCount;
  int pickCount;
  std::size_t fileSize;
};

TEST(TicketTexts, FilesHoldFiveValidTicketsOfTheRightSize) {
  const TicketCase cases[] = {{33, 5, 80}, {49, 6, 95}, {55, 7, 110}, {55, 5, 80}, {33, 7, 110}};
  for (const auto& [numberCount, pickCount, fileSize] : cases) {
    SCOPED_TRACE(std::to_string(pickCount) + " of " + std::to_string(numberCount));
    SeedRandom(static_cast<std::uint64_t>(numberCount) * 10 +
               static_cast<std::uint64_t>(pickCount));
    for (int file = 0; file < 20; ++file) {
      const std::string text = TicketFileText(numberCount, pickCount, Random);
      ASSERT_EQ(text.size(), fileSize);
      const std::size_t lineLength = 3 * static_cast<std::size_t>(pickCount) - 1;
      for (std::size_t start = 0; start < text.size(); start += lineLength + 2) {
        const std::string line = text.substr(start, lineLength);
        ASSERT_EQ(text.substr(start + lineLength, 2), "\r\n");
        // Starting at 0 makes the first number at least 1, which also refuses " 0", a field the
        // two digit checks let through.
        int previous = 0;
        for (int pick = 0; pick < pickCount; ++pick) {
          const std::string field = line.substr(static_cast<std::size_t>(pick) * 3, 2);
          if (pick + 1 < pickCount) {
            ASSERT_EQ(line[static_cast<std::size_t>(pick) * 3 + 2], ' ');
          }
          ASSERT_TRUE(field[1] >= '0' && field[1] <= '9') << line;
          ASSERT_TRUE(field[0] == ' ' || (field[0] >= '1' && field[0] <= '9')) << line;
          const int number = std::stoi(field);
          ASSERT_GT(number, previous) << line;
          ASSERT_LE(number, numberCount) << line;
          previous = number;
        }
      }
    }
  }
}

TEST(TicketTexts, LargestNumberIsReachedAndNothingOutsideTheRange) {
  SeedRandom(11);
  bool sawLargest = false;
  for (int file = 0; file < 200 && !sawLargest; ++file) {
    std::istringstream numbers(TicketFileText(55, 7, Random));
    // Extraction skips blanks and line ends alike and stops at the end of the text.
    for (int number = 0; numbers >> number;) {
      ASSERT_GE(number, 1);
      ASSERT_LE(number, 55);
      sawLargest = sawLargest || number == 55;
    }
  }
  EXPECT_TRUE(sawLargest);
}

// The way back from a line to a ticket: every line the writer makes passes, and each fault is
// the first one of the questions in order (columns, count, range, repeats, order).
TEST(TicketLineFault, TakesWhatTicketLineWritesAndNamesTheFirstFault) {
  SeedRandom(5);
  for (const auto& [numbers, picks] : {std::pair{33, 5}, {49, 6}, {55, 7}}) {
    // One table serves all 200 tickets, which works only because DrawTicket clears it each time.
    OccupancyTable table{};
    for (int ticket = 0; ticket < 200; ++ticket) {
      DrawTicket(table, numbers, picks, Random);
      const ShortText line = TicketLine(table, numbers, picks);
      ASSERT_EQ(TicketLineFault(line.View(), numbers, picks), std::nullopt) << line.Str();
    }
  }
  using Kind = TicketFault::Kind;
  struct Case {
    std::string line;
    std::optional<TicketFault> fault;
  };
  // All cases are judged as six of 49. A fault carries what shows it: the count found, or the
  // offending number. A column fault carries none, and it wins over the count, so an empty line is
  // kColumns and not a count of 0.
  const Case cases[] = {
      {" 3 14 22 31 40 49", std::nullopt},
      {" 1  2  3  4  5  6", std::nullopt},
      {" 3 14 22 31 40", TicketFault{Kind::kCount, 5}},
      {" 3 14 22 31 40 41 49", TicketFault{Kind::kCount, 7}},
      {" 3 14 22 31 40 50", TicketFault{Kind::kOutOfRange, 50}},
      {" 0 14 22 31 40 49", TicketFault{Kind::kOutOfRange, 0}},
      {" 3 14 14 31 40 49", TicketFault{Kind::kRepeated, 14}},
      {" 3 22 14 31 40 49", TicketFault{Kind::kNotAscending, 14}},
      // A repeat after a greater number is named as the repeat it is.
      {" 3 22 40  3 41 49", TicketFault{Kind::kRepeated, 3}},
      {"3 14 22 31 40 49", TicketFault{Kind::kColumns}},
      {" 3  14 22 31 40 49", TicketFault{Kind::kColumns}},
      {"03 14 22 31 40 49", TicketFault{Kind::kColumns}},
      {" 3,14,22,31,40,49", TicketFault{Kind::kColumns}},
      {" 3\t14 22 31 40 49", TicketFault{Kind::kColumns}},
      {" 3 14 22 31 40 4 ", TicketFault{Kind::kColumns}},
      {" 3 14 22 31 40 49 ", TicketFault{Kind::kColumns}},
      {"", TicketFault{Kind::kColumns}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.line + "\"");
    EXPECT_EQ(TicketLineFault(c.line, 49, 6), c.fault);
  }
}

}  // namespace
