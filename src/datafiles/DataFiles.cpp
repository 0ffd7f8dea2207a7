// CreateDataFiles and the writers it runs. The writers make the files' contents and hand them to
// ReplaceFile, which writes them into the run's StagedFileSet; only when every file of the run is
// written does CreateDataFiles put them all in place.
#include "datafiles/DataFiles.h"

#include <optional>
#include <stdexcept>

#include "datafiles/FilePort.h"
#include "datafiles/ListFileTexts.h"
#include "datafiles/LotterySettings.h"
#include "datafiles/RandomNumbers.h"
#include "datafiles/StagedFileSet.h"
#include "datafiles/TicketTexts.h"

namespace {

StagedFileSet* gRunInProgress = nullptr;

// Runs `write` inside the set in progress, or inside a set of its own over `files`.
template <typename Write>
void WithinFileSet(std::span<const DataFile> files, Write write) {
  if (gRunInProgress != nullptr) {
    write();
    return;
  }
  StagedFileSet set(CurrentFilePort(), files);
  gRunInProgress = &set;
  struct Leave {
    ~Leave() { gRunInProgress = nullptr; }
  } leave;
  write();
  set.PlaceAll();
}

constexpr DataFile kSettingsOnly[] = {DataFile::kSettings};
constexpr DataFile kWheelOnly[] = {DataFile::kWheelList};

}  // namespace

void ReplaceFile(DataFile file, std::string_view contents) {
  if (gRunInProgress == nullptr) throw std::logic_error("no data file set is being written");
  gRunInProgress->Stage(file, contents);
}

void WriteSettingsFile() {
  WithinFileSet(kSettingsOnly,
                [] { ReplaceFile(DataFile::kSettings, SettingsFileText(gLotterySettings)); });
}

void WriteWheelList() {
  WithinFileSet(kWheelOnly, [] { ReplaceFile(DataFile::kWheelList, WheelListText()); });
}

void WriteTicketFiles() {
  const int numberCount = gLotterySettings.NumberCount;
  const int pickCount = gLotterySettings.PickCount;
  WithinFileSet(TicketFilesForRun(pickCount), [&] {
    ReplaceFile(DataFile::kDefaultSet, DefaultSetText());
    ReplaceFile(DataFile::kSetList, SetListText());
    const RandomDraw draw = Random;
    for (const DataFile file :
         {DataFile::kDefaultTickets, DataFile::kTickets1, DataFile::kTickets2}) {
      ReplaceFile(file, TicketFileText(numberCount, pickCount, draw));
    }
    // An old WHEEL.LST of a lottery played without wheels is left as it is.
    if (PlaysWheels(pickCount)) WriteWheelList();
  });
}

void CreateDataFiles() {
  WithinFileSet(DataFilesForRun(gLotterySettings.PickCount), [] {
    WriteSettingsFile();
    WriteTicketFiles();
  });
}
