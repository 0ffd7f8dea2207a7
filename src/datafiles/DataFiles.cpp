// CreateDataFiles and the writers. Every file's contents come from the plain text functions
// (ListFileTexts.h, TicketTexts.h); every file goes into the one set through ReplaceFile.
#include "datafiles/DataFiles.h"

#include "datafiles/FileExists.h"
#include "datafiles/FilePort.h"
#include "datafiles/ListFileTexts.h"
#include "datafiles/RandomNumbers.h"
#include "datafiles/StagedFileSet.h"
#include "datafiles/TicketTexts.h"

void CreateDataFiles(const LotterySettings& settings) {
  StagedFileSet set(CurrentFilePort(), DataFilesForRun(settings.PickCount));
  WriteSettingsFile(set, settings);
  WriteTicketFiles(set, settings);
  // A writer that throws skips this call, so nothing staged so far is committed.
  set.Commit();
}

void WriteSettingsFile(StagedFileSet& set, const LotterySettings& settings) {
  ReplaceFile(set, DataFile::kSettings, SettingsFileText(settings));
}

void WriteTicketFiles(StagedFileSet& set, const LotterySettings& settings) {
  ReplaceFile(set, DataFile::kDefaultSet, DefaultSetText());
  ReplaceFile(set, DataFile::kSetList, SetListText());
  const RandomDraw draw = Random;
  // All three texts are made from the same settings and differ only by what the generator yields
  // next, so changing this order changes which tickets land in which file.
  for (const DataFile file :
       {DataFile::kDefaultTickets, DataFile::kTickets1, DataFile::kTickets2}) {
    ReplaceFile(set, file, TicketFileText(settings.NumberCount, settings.PickCount, draw));
  }
  // The same test as in DataFilesForRun, so the files staged match the list the set was opened
  // with: seven for a pick count of 6, otherwise six.
  if (PlaysWheels(settings.PickCount)) WriteWheelList(set);
}

void WriteWheelList(StagedFileSet& set) {
  ReplaceFile(set, DataFile::kWheelList, WheelListText());
}

void ReplaceFile(StagedFileSet& set, DataFile file, std::string_view contents) {
  // Looked up in the set's own directory; a failed lookup also gives true.
  const bool hasOld = FileExists(set.Directory(), DataFileName(file));
  set.Stage(file, contents, hasOld);
}
