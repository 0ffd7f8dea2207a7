// The data files by identity: their names, the order they are written and put in place, and which
// of them one run writes. A file's number is also the first half of the location a FileFailure
// reports (the directory that holds them is 0 there), so the numbers below are fixed:
//
//   1  LOTTO.SET                 5  TICKET1.LOT
//   2  LOTTO.DEF                 6  TICKET2.LOT
//   3  LOTTO.LST                 7  WHEEL.LST
//   4  DEFAULT.LOT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

enum class DataFile : std::uint16_t {
  kSettings = 1,
  kDefaultSet = 2,
  kSetList = 3,
  kDefaultTickets = 4,
  kTickets1 = 5,
  kTickets2 = 6,
  kWheelList = 7,
};

inline constexpr std::size_t kDataFileCount = 7;

// The pick count of the lotteries that are played with wheels: they alone get a WHEEL.LST.
inline constexpr int kWheelPickCount = 6;

[[nodiscard]] constexpr bool PlaysWheels(int pickCount) {
  return pickCount == kWheelPickCount;
}

// "LOTTO.SET", ...
[[nodiscard]] const char* DataFileName(DataFile file);

// Every data file there is, in writing order.
[[nodiscard]] std::span<const DataFile> AllDataFiles();
// Every file one run writes, in writing order: WHEEL.LST only for a lottery played with wheels.
[[nodiscard]] std::span<const DataFile> DataFilesForRun(int pickCount);
