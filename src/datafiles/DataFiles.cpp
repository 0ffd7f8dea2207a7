// CreateDataFiles and the writers. Every file's contents come from the plain text functions
// (ListFileTexts.h, TicketTexts.h); each routine here opens one StagedFileSet over the files it
// replaces, writes their contents into it and puts them all in place together.
#include "datafiles/DataFiles.h"

#include "datafiles/FilePort.h"
#include "datafiles/ListFileTexts.h"
#include "datafiles/RandomNumbers.h"
#include "datafiles/StagedFileSet.h"
#include "datafiles/TicketTexts.h"

namespace {

// Everything after the settings file, in TicketFilesForRun's order: the lists, the three ticket
// files (their tickets drawn in this order) and WHEEL.LST for a lottery played with wheels. An
// old WHEEL.LST of a lottery played without wheels is left as it is.
void StageTicketFiles(StagedFileSet& set, const LotterySettings& settings) {
  const int numberCount = settings.NumberCount;
  const int pickCount = settings.PickCount;
  set.Stage(DataFile::kDefaultSet, DefaultSetText());
  set.Stage(DataFile::kSetList, SetListText());
  const RandomDraw draw = Random;
  for (const DataFile file :
       {DataFile::kDefaultTickets, DataFile::kTickets1, DataFile::kTickets2}) {
    set.Stage(file, TicketFileText(numberCount, pickCount, draw));
  }
  if (PlaysWheels(pickCount)) set.Stage(DataFile::kWheelList, WheelListText());
}

}  // namespace

void CreateDataFiles(const LotterySettings& settings) {
  StagedFileSet set(CurrentFilePort(), DataFilesForRun(settings.PickCount));
  set.Stage(DataFile::kSettings, SettingsFileText(settings));
  StageTicketFiles(set, settings);
  set.PlaceAll();
}

void ReplaceFile(DataFile file, std::string_view contents) {
  const DataFile files[] = {file};
  StagedFileSet set(CurrentFilePort(), files);
  set.Stage(file, contents);
  set.PlaceAll();
}

void WriteSettingsFile() {
  ReplaceFile(DataFile::kSettings, SettingsFileText(gLotterySettings));
}

void WriteWheelList() {
  ReplaceFile(DataFile::kWheelList, WheelListText());
}

void WriteTicketFiles() {
  StagedFileSet set(CurrentFilePort(), TicketFilesForRun(gLotterySettings.PickCount));
  StageTicketFiles(set, gLotterySettings);
  set.PlaceAll();
}
