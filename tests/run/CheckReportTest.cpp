// The check's words for what a look found that the end-to-end table cannot make happen at will:
// a directory that could not be locked, and runs that kept changing it while it was read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/ListFileTexts.h"
#include "datafiles/SetInspection.h"
#include "run/CheckDirectory.h"

namespace {

// A whole, valid set of 5 picks of 40, as a look finds it.
SetInspection ValidSet() {
  // The lock, listing and steadiness keep their defaults here; the test relies on these giving a
  // passing report and changes them case by case.
  SetInspection inspection;
  // Rows are five numbers, each two characters wide, with a space between and CR LF after: 16
  // bytes a row. The row 1 to 5 comes three times and 40 is the highest number allowed, and the
  // set still counts as valid.
  const std::string tickets =
      " 1  2  3  4  5\r\n 6  7  8  9 10\r\n 1  2  3  4  5\r\n"
      " 1  2  3  4  5\r\n 1  2  3  4 40\r\n";
  for (const DataFile file : AllDataFiles()) {
    InspectedFile found;
    found.file = file;
    found.kind = NameInfo::Kind::kFile;
    switch (file) {
      case DataFile::kSettings:
        // These must agree with `tickets`: five numbers a row, none above 40.
        found.contents = SettingsFileText({.StateName = "OHIO",
                                           .NumberCount = 40,
                                           .PickCount = 5,
                                           .BonusDrawn = "N",
                                           .MinimumHits = 2});
        break;
      case DataFile::kDefaultSet:
        found.contents = DefaultSetText();
        break;
      case DataFile::kSetList:
        found.contents = SetListText();
        break;
      case DataFile::kWheelList:
        // An absent file still gets its entry in the inspection; with 5 picks the report accepts
        // the absence.
        found.kind = NameInfo::Kind::kAbsent;
        break;
      default:
        found.contents = tickets;
        break;
    }
    inspection.files.push_back(found);
  }
  return inspection;
}

// `count` must not exceed the number of lines, or the range would start before the first.
std::vector<std::string> LastLines(const CheckReport& report, std::size_t count) {
  return {report.lines.end() - static_cast<std::ptrdiff_t>(count), report.lines.end()};
}

// Each case starts from a fresh valid set and alters only the look's own findings, so a changed
// status or line can come from nothing else.
TEST(CheckReport, SaysWhatKeptTheLookFromTheWholeDirectory) {
  const CheckReport valid = ReportOf(ValidSet());
  EXPECT_EQ(valid.status, kCheckPassed);
  EXPECT_EQ(LastLines(valid, 2),
            (std::vector<std::string>{"WHEEL.LST: none, as only a lottery of 6 picks has one",
                                      "set: whole and valid; nothing unfinished"}));

  SetInspection unlocked = ValidSet();
  unlocked.lock = ReadingLock::kUnavailable;
  unlocked.listed = false;
  const CheckReport notes = ReportOf(unlocked);
  EXPECT_EQ(notes.status, kCheckPassed) << "a valid set all the same";
  // Both notes stand before the verdict, the lock's first, and leave the verdict as it was.
  EXPECT_EQ(LastLines(notes, 3),
            (std::vector<std::string>{
                "directory: cannot be locked; read twice, and no run changed it in between",
                "directory: cannot be listed: leftovers and numbered commit records cannot be seen",
                "set: whole and valid; nothing unfinished"}));

  SetInspection changing = ValidSet();
  changing.lock = ReadingLock::kWaited;
  // Unlike a missing lock, this alone turns the status to kCheckFound, though each file's contents
  // are still valid.
  changing.steady = false;
  const CheckReport changed = ReportOf(changing);
  EXPECT_EQ(changed.status, kCheckFound);
  EXPECT_EQ(LastLines(changed, 2),
            (std::vector<std::string>{
                "directory: runs changed the files while they were read; check again",
                "set: not whole and valid; nothing unfinished"}));
}

}  // namespace
