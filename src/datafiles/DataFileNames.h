// The data files by identity: their names, the order they are written and put in place, and which
// of them one run writes. A file's number is also the first half of the location a FileFailure
// reports, so the numbers below are fixed:
//
//   0  the directory itself      4  DEFAULT.LOT
//   1  LOTTO.SET                 5  TICKET1.LOT
//   2  LOTTO.DEF                 6  TICKET2.LOT
//   3  LOTTO.LST                 7  WHEEL.LST
#pragma once

#include <cstdint>
#include <span>

enum class DataFile : std::uint16_t {
  kDirectory = 0,
  kSettings = 1,
  kDefaultSet = 2,
  kSetList = 3,
  kDefaultTickets = 4,
  kTickets1 = 5,
  kTickets2 = 6,
  kWheelList = 7,
};

inline constexpr std::size_t kDataFileCount = 7;

// "LOTTO.SET", ...; "." for the directory.
const char* DataFileName(DataFile file);

// Every file one run writes, in writing order: WHEEL.LST only for six picks.
std::span<const DataFile> DataFilesForRun(int pickCount);
// The files WriteTicketFiles writes, in its order.
std::span<const DataFile> TicketFilesForRun(int pickCount);
