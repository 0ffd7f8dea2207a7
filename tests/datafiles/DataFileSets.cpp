// Building the expected old and new file sets from the pure writers, and comparing a directory
// with them.
#include "DataFileSets.h"

#include <gtest/gtest.h>

#include <optional>

#include "datafiles/DataFileNames.h"
#include "datafiles/DataFiles.h"
#include "datafiles/ListFileTexts.h"
#include "datafiles/LotterySettings.h"
#include "datafiles/RandomNumbers.h"
#include "datafiles/TicketTexts.h"

void PrepareRun(int numberCount, int pickCount, std::uint64_t seed) {
  gLotterySettings = LotterySettings{.StateName = "NEW YORK",
                                     .NumberCount = static_cast<std::int16_t>(numberCount),
                                     .PickCount = static_cast<std::int16_t>(pickCount),
                                     .BonusDrawn = "Y",
                                     .MinimumHits = 3};
  // Drawing moves the generator on, so a run whose tickets are to be compared needs this call
  // again just before it.
  SeedRandom(seed);
}

FileContents ExpectedNewFiles(int numberCount, int pickCount, std::uint64_t seed) {
  PrepareRun(numberCount, pickCount, seed);
  FileContents files;
  // This reads the global settings, so PrepareRun has to come first.
  files["LOTTO.SET"] = SettingsFileText(gLotterySettings);
  files["LOTTO.DEF"] = DefaultSetText();
  files["LOTTO.LST"] = SetListText();
  // The draws go on from one file to the next, in writing order.
  for (const char* name : {"DEFAULT.LOT", "TICKET1.LOT", "TICKET2.LOT"}) {
    // All three files draw from one sequence. In another order each file would get different
    // numbers, and the comparison with a real run would fail.
    files[name] = TicketFileText(numberCount, pickCount, Random);
  }
  // Without wheels the name is left out of the map, and SetState then expects the old WHEEL.LST to
  // be untouched.
  if (PlaysWheels(pickCount)) files["WHEEL.LST"] = WheelListText();
  // Puts the generator back to its start, so a run made right after this call draws the same
  // numbers as the texts above.
  SeedRandom(seed);
  return files;
}

FileContents OldFiles() {
  FileContents files;
  for (const char* name : {"LOTTO.SET", "LOTTO.DEF", "LOTTO.LST", "DEFAULT.LOT", "TICKET1.LOT",
                           "TICKET2.LOT", "WHEEL.LST"}) {
    // The name in the text shows up a file placed under another's name. For LOTTO.SET the length
    // is 4 + 9 + 18 + 200 + 2 = 233 bytes.
    files[name] =
        std::string("OLD ") + name + " of an earlier run" + std::string(200, '#') + "\r\n";
  }
  return files;
}

bool LooksTemporary(const std::string& name) {
  return name.starts_with(".lotto-setup-tmp");
}

std::vector<std::string> LeftoversIn(const FileContents& found) {
  std::vector<std::string> names;
  for (const auto& [name, contents] : found) {
    if (name.starts_with(".lotto-setup")) names.push_back(name);
  }
  return names;
}

std::string SetState(const FileContents& found, const FileContents& old,
                     const FileContents& fresh) {
  FileContents names = old;
  // Only the names matter here, so it is harmless that insert keeps the old contents. Names in
  // neither set are not judged.
  names.insert(fresh.begin(), fresh.end());
  bool allOld = true;
  bool allNew = true;
  std::string each;
  for (const auto& [name, ignored] : names) {
    const auto file = found.find(name);
    const std::optional<std::string> contents =
        file == found.end() ? std::nullopt : std::optional<std::string>(file->second);
    // A file the old set lacks is old while it is absent; one the new set lacks, new as it was.
    const bool isOld = old.contains(name) ? contents == old.at(name) : !contents;
    const bool isNew = fresh.contains(name) ? contents == fresh.at(name) : isOld;
    allOld = allOld && isOld;
    allNew = allNew && isNew;
    // A file that is both prints as old, such as a WHEEL.LST the new set lacks.
    each += " " + name + (isOld ? " old" : isNew ? " new" : " neither") + ";";
  }
  if (allOld) return "old";
  if (allNew) return "new";
  return "mixed:" + each;
}

FileFailure RunExpectingFailure() {
  try {
    CreateDataFiles(gLotterySettings);
  } catch (const FileFailure& failure) {
    return failure;
  }
  ADD_FAILURE() << "CreateDataFiles succeeded";
  // ADD_FAILURE does not leave the function, so a placeholder failure must still be returned.
  return {0, std::nullopt, FileOperation::kOpenDirectory, ""};
}
