// The names of the data files and the sets of them a run writes.
#include "datafiles/DataFileNames.h"

#include <array>

namespace {

// WHEEL.LST has to stay last, because DataFilesForRun leaves it out by cutting off the final
// entry. An entry missing here would still compile, as a trailing zero that is no data file.
constexpr std::array<DataFile, kDataFileCount> kAllInOrder = {
    DataFile::kSettings, DataFile::kDefaultSet, DataFile::kSetList,  DataFile::kDefaultTickets,
    DataFile::kTickets1, DataFile::kTickets2,   DataFile::kWheelList};

}  // namespace

const char* DataFileName(DataFile file) {
  switch (file) {
    case DataFile::kSettings:
      return "LOTTO.SET";
    case DataFile::kDefaultSet:
      return "LOTTO.DEF";
    case DataFile::kSetList:
      return "LOTTO.LST";
    case DataFile::kDefaultTickets:
      return "DEFAULT.LOT";
    case DataFile::kTickets1:
      return "TICKET1.LOT";
    case DataFile::kTickets2:
      return "TICKET2.LOT";
    case DataFile::kWheelList:
      return "WHEEL.LST";
  }
  // Reached only by a value outside the enumerators, such as 0.
  return "?";
}

std::span<const DataFile> AllDataFiles() {
  return kAllInOrder;
}

std::span<const DataFile> DataFilesForRun(int pickCount) {
  const std::span<const DataFile> all(kAllInOrder);
  // A pick count of 6 gives all seven names; 5 gives the first six, ending with TICKET2.LOT.
  return PlaysWheels(pickCount) ? all : all.first(kDataFileCount - 1);
}
