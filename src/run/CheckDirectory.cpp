// The check's findings in words. Each data file is judged against what a run writes: LOTTO.SET
// line by line by the form's own rules (form/SettingsLines.h), the lists against the writers'
// texts, the tickets by TicketLineFault for the settings LOTTO.SET gives.
#include "run/CheckDirectory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "console/TypedText.h"
#include "datafiles/FileFailure.h"
#include "datafiles/FilePort.h"
#include "datafiles/ListFileTexts.h"
#include "datafiles/TextFileLine.h"
#include "datafiles/TicketTexts.h"
#include "form/Questions.h"
#include "form/SettingsLines.h"
#include "run/AnswerOptions.h"
#include "run/RunPort.h"
#include "text/ShownValue.h"

namespace {

using Course = CommitJournal::Course;

// The status when the directory cannot be inspected at all, so that there are no findings to
// print.
constexpr int kDirectoryUnreadable = 2;

// What the next run does with a record of this user's, in the words the journal's table uses.
struct CourseWords {
  // The key by which CheckRecord finds the words for a record.
  Course course;
  const char* words;
};

// Course::kLeftAlone has no row, since its words depend on the record's owner and CheckRecord
// makes them itself. Any other course needs a row, or its record gets no line in the report.
constexpr std::array<CourseWords, 6> kCourseWords = {{
    {Course::kRollForward, "an unfinished commit: the next run rolls it forward, to the new set"},
    {Course::kRollBack,
     "an unfinished commit whose new files are not all there: the next run rolls it back, to the "
     "old set"},
    {Course::kFinishRollback,
     "an unfinished rollback: the next run finishes the rollback, to the old set"},
    {Course::kRemoveCutOff,
     "a commit record cut off while it was written, the set still the old one: the next run "
     "removes it and the files it names"},
    {Course::kDropSuperseded,
     "a commit record the data files have changed since (superseded): the next run drops it"},
    {Course::kKept, "a commit record this user may not remove: runs leave it alone"},
}};

// The lottery as far as LOTTO.SET tells it, which the other files are judged for.
struct Lottery {
  // Both stay empty unless LOTTO.SET has a valid line for them. Without either one the tickets are
  // not judged.
  std::optional<int> numberCount;
  std::optional<int> pickCount;
};

using Faults = std::vector<std::string>;

// A file's line for a message: its PC characters as the terminal shows them, in quotes; where it
// holds bytes nobody types, each of those as \xNN.
std::string ShownLine(std::string_view line) {
  // Bytes from 0x80 up pass, as they are characters of the PC set; only the control codes below
  // 0x20 and DEL fail.
  const bool typeable = std::all_of(line.begin(), line.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte != 0x7F;
  });
  if (typeable) return QuotedValue(ShownText(ShortText(line)));
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string escaped;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    // Narrower than the test above: once a line holds one control byte, its bytes from 0x80 up are
    // escaped too, and only printable ASCII stays as it is.
    if (byte >= 0x20 && byte < 0x7F) {
      escaped += c;
    } else {
      // The high four bits give the first digit and the low four the second: 0x1B is 1 and 11,
      // written \x1b.
      escaped.append("\\x").append(1, kHex[byte >> 4U]).append(1, kHex[byte & 0xFU]);
    }
  }
  return QuotedValue(escaped);
}

// "1 line", "3 lines".
std::string Counted(std::size_t count, std::string_view what) {
  std::string counted = std::to_string(count) + " " + std::string(what);
  // Zero takes the plural as well: "0 lines".
  if (count != 1) counted += 's';
  return counted;
}

std::string LineNumber(std::size_t index) {
  return "line " + std::to_string(index + 1) + ": ";
}

// What keeps the name from holding a file of lines to judge: nothing, or why.
std::optional<std::string> NotReadable(const InspectedFile& file) {
  // Asked first, so that a failed reading is told by its own reason and not by a kind or contents
  // that may say little.
  if (file.unreadable) return "cannot be read: " + *file.unreadable;
  switch (file.kind) {
    case NameInfo::Kind::kAbsent:
      return "missing";
    case NameInfo::Kind::kDirectory:
      return "a directory, not a file the program writes";
    case NameInfo::Kind::kLink:
      return "a symbolic link, not a file the program writes";
    case NameInfo::Kind::kOther:
      return "a device, pipe or socket, not a file the program writes";
    case NameInfo::Kind::kFile:
      break;
  }
  // Asked before the contents are, so a file that is too long is never called empty.
  if (file.tooLong) return "longer than any file the program writes";
  if (file.contents.empty()) return "empty";
  return std::nullopt;
}

// The faults of the file's common form (its line ends, how many lines), into `faults`; its lines.
TextFileLines FormOf(const InspectedFile& file, std::size_t expected, Faults& faults) {
  TextFileLines split = SplitTextFileLines(file.contents);
  // A bad line end does not stop the judging: the lines found are still returned, and the caller
  // goes on to compare them. faultLine goes into the message as it is, without the one that
  // LineNumber adds to an index.
  if (split.fault) {
    const std::string line = "line " + std::to_string(split.faultLine);
    faults.push_back(*split.fault == LineEndFault::kLineFeedAlone
                         ? line + " ends in LF alone, not CR LF"
                         : line + " has no line end: the file is cut off");
  }
  // Reported besides a line-end fault, so a file that was cut off can get both messages.
  if (split.lines.size() != expected) {
    faults.push_back(Counted(split.lines.size(), "line") + ", not " + std::to_string(expected));
  }
  return split;
}

// LOTTO.SET's lines judged as the answers to the questions; the settings as the form shows them
// go into `answers`, each under its question's prompt.
Faults SettingsFaults(const InspectedFile& file, Lottery& lottery,
                      std::vector<std::string>& answers) {
  Faults faults;
  const TextFileLines lines = FormOf(file, form::kQuestionCount, faults);
  // Runs over the questions, not the lines: a missing line still gets its prompt in the answers,
  // and a surplus line shows up only in FormOf's count.
  for (std::size_t i = 0; i < form::kQuestionCount; ++i) {
    const form::Question& question = form::Questions().at(i);
    const std::string prompt(question.prompt);
    if (i >= lines.lines.size()) {
      answers.push_back(prompt + "(no line)");
      continue;
    }
    const std::string& line = lines.lines[i];
    const form::JudgedLine judged = form::JudgeSettingsLine(question, line);
    if (judged.verdict == form::LineVerdict::kValid) {
      answers.push_back(prompt + ShownText(judged.accepted->shown));
      // Only number answers can set the lottery's counts; the state name and the bonus letter are
      // held as text and pass by.
      if (const auto* value = std::get_if<std::int16_t>(&judged.accepted->value)) {
        // Found by field and not by position, so the rows can move without breaking this. Only a
        // valid line gets here, so a refused count never becomes the measure for the tickets.
        if (question.field == SettingsField(&LotterySettings::NumberCount)) {
          lottery.numberCount = *value;
        }
        if (question.field == SettingsField(&LotterySettings::PickCount)) {
          lottery.pickCount = *value;
        }
      }
      continue;
    }
    // A faulty line is shown as the file holds it, since there is no accepted form to show in its
    // place.
    answers.push_back(prompt + ShownLine(line));
    std::string fault = LineNumber(i) + ShownLine(line);
    switch (judged.verdict) {
      case form::LineVerdict::kUntypeable:
        fault += " holds a character the form does not take";
        break;
      case form::LineVerdict::kRefused:
        fault += " is not " + question.accepts;
        break;
      case form::LineVerdict::kNotAsStored:
        fault += " is not as the form stores it (" + ShownLine(judged.stored.View()) + ")";
        break;
      // Valid lines have left the loop body above; the case is here so that the switch names every
      // verdict.
      case form::LineVerdict::kValid:
        break;
    }
    faults.push_back(std::move(fault));
  }
  return faults;
}

// A list file, against the one text a run writes for it.
Faults ListFaults(const InspectedFile& file, const std::string& written) {
  Faults faults;
  // The expected text goes through the same splitter as the file, so both sides are compared
  // without their line ends.
  const std::vector<std::string> expected = SplitTextFileLines(written).lines;
  const TextFileLines lines = FormOf(file, expected.size(), faults);
  // Compares only the lines both have; the difference in number is already among the faults. Lines
  // are matched by position, so one extra line near the top makes the lines after it differ as
  // well.
  for (std::size_t i = 0; i < std::min(lines.lines.size(), expected.size()); ++i) {
    if (lines.lines[i] != expected[i]) {
      faults.push_back(LineNumber(i) + ShownLine(lines.lines[i]) + ", not " +
                       ShownLine(expected[i]));
    }
  }
  return faults;
}

std::string TicketFaultWords(const TicketFault& fault, const std::string& line,
                             const Lottery& lottery) {
  const std::string number = std::to_string(fault.number);
  // What fault.number means depends on the kind: for kCount it is how many numbers the line has,
  // for the later cases it is the number at fault.
  switch (fault.kind) {
    case TicketFault::Kind::kColumns:
      return ShownLine(line) + " is not in the program's columns (two a number, one blank between)";
    case TicketFault::Kind::kCount:
      // The counts are read without a test here and below, because TicketFaults calls this only
      // once it knows both are there.
      return Counted(static_cast<std::size_t>(fault.number), "number") + ", not " +
             std::to_string(*lottery.pickCount);
    case TicketFault::Kind::kOutOfRange:
      return number + " is not a number from 1 to " + std::to_string(*lottery.numberCount);
    case TicketFault::Kind::kRepeated:
      return number + " is there twice";
    case TicketFault::Kind::kNotAscending:
      return number + " comes after a greater number: not ascending";
  }
  return {};
}

Faults TicketFaults(const InspectedFile& file, const Lottery& lottery) {
  if (!lottery.numberCount || !lottery.pickCount) {
    // This stands as a fault, so AddFile marks the check as failed. It returns before FormOf, so
    // the line ends and the number of lines go unjudged too.
    return {"not judged: LOTTO.SET holds no valid number count or pick count"};
  }
  Faults faults;
  const TextFileLines lines = FormOf(file, kTicketsPerFile, faults);
  const std::size_t judged = std::min<std::size_t>(lines.lines.size(), kTicketsPerFile);
  for (std::size_t i = 0; i < judged; ++i) {
    const std::string& line = lines.lines[i];
    // At most one fault is reported for a line, but every line up to the limit is looked at.
    if (const std::optional<TicketFault> fault =
            TicketLineFault(line, *lottery.numberCount, *lottery.pickCount)) {
      faults.push_back(LineNumber(i) + TicketFaultWords(*fault, line, lottery));
    }
  }
  return faults;
}

// Gathers the report's lines in the order they are added. The status only ever moves towards
// kCheckFound, so a later harmless line cannot undo an earlier problem, and ReportOf can ask
// Found() partway to learn whether anything has gone wrong so far.
class Findings {
 public:
  void Add(std::string_view subject, std::string_view words, bool problem) {
    std::string line(subject);
    line.append(": ").append(words);
    report_.lines.push_back(std::move(line));
    if (problem) report_.status = kCheckFound;
  }
  // A file's faults, or that it is valid.
  void AddFile(DataFile file, const Faults& faults) {
    for (const std::string& fault : faults) Add(DataFileName(file), fault, true);
    if (faults.empty()) Add(DataFileName(file), "valid", false);
  }
  // An answer is shown without a subject and leaves the status alone; its fault, if it has one, is
  // added separately.
  void AddAnswer(std::string answer) { report_.lines.push_back(std::move(answer)); }
  [[nodiscard]] bool Found() const { return report_.status != kCheckPassed; }
  // Moves the report out, so it must be the last call.
  CheckReport Done() { return std::move(report_); }

 private:
  CheckReport report_;
};

void CheckWheelList(Findings& findings, const InspectedFile& file, const Lottery& lottery) {
  // An unknown pick count makes this false, so an absent list is no further problem then; the
  // faulty LOTTO.SET has already been reported.
  const bool needed = lottery.pickCount && PlaysWheels(*lottery.pickCount);
  const std::string onlySix = "only a lottery of " + std::to_string(kWheelPickCount) + " picks";
  // Absence is fine only for a lottery that plays no wheels. For one that does, the file falls
  // through to NotReadable and is reported as "missing".
  if (file.kind == NameInfo::Kind::kAbsent && !file.unreadable && !needed) {
    findings.Add(DataFileName(file.file), "none, as " + onlySix + " has one", false);
    return;
  }
  if (const std::optional<std::string> notReadable = NotReadable(file)) {
    findings.Add(DataFileName(file.file), *notReadable, true);
    return;
  }
  const Faults faults = ListFaults(file, WheelListText());
  // A list left from an earlier set is no problem if its text is right; one with faults is
  // reported even where no wheels are played.
  if (faults.empty() && lottery.pickCount && !needed) {
    findings.Add(DataFileName(file.file),
                 "valid, kept from an earlier set (" + onlySix + " uses it)", false);
    return;
  }
  findings.AddFile(file.file, faults);
}

void CheckRecord(Findings& findings, const InspectedRecord& record) {
  // Comes before the course is looked at, because a record that could not be read gives nothing to
  // choose a course by.
  if (record.unreadable) {
    findings.Add(record.name, "not looked into: " + *record.unreadable, true);
    return;
  }
  if (record.course == Course::kLeftAlone) {
    // Only a regular file of someone else's is called a commit record; anything else left alone
    // gets the general words. An unknown owner becomes "another user".
    if (record.info.kind == NameInfo::Kind::kFile && !record.info.yours) {
      const std::string whose = record.owner.empty() ? "another user" : record.owner;
      findings.Add(record.name,
                   "a commit record of " + whose +
                       "'s, not this user's: this user's runs leave it "
                       "alone",
                   true);
    } else {
      findings.Add(record.name, "left alone: it is not a file this user's runs made", true);
    }
    return;
  }
  for (const CourseWords& words : kCourseWords) {
    if (words.course == record.course) findings.Add(record.name, words.words, true);
  }
}

}  // namespace

CheckReport ReportOf(const SetInspection& inspection) {
  Findings findings;
  Lottery lottery;
  // LOTTO.SET has to come before the wheel list and the tickets in `files`: judging it fills
  // `lottery`, which they are judged by. In another order the tickets would be reported as not
  // judged.
  for (const InspectedFile& file : inspection.files) {
    if (file.file == DataFile::kWheelList) {
      CheckWheelList(findings, file, lottery);
      continue;
    }
    if (const std::optional<std::string> notReadable = NotReadable(file)) {
      findings.Add(DataFileName(file.file), *notReadable, true);
      continue;
    }
    switch (file.file) {
      case DataFile::kSettings: {
        std::vector<std::string> answers;
        const Faults faults = SettingsFaults(file, lottery, answers);
        // The settings first, as the form shows them, then what is wrong with the file.
        for (std::string& answer : answers) findings.AddAnswer(std::move(answer));
        findings.AddFile(file.file, faults);
        break;
      }
      case DataFile::kDefaultSet:
        findings.AddFile(file.file, ListFaults(file, DefaultSetText()));
        break;
      case DataFile::kSetList:
        findings.AddFile(file.file, ListFaults(file, SetListText()));
        break;
      case DataFile::kDefaultTickets:
      case DataFile::kTickets1:
      case DataFile::kTickets2:
        findings.AddFile(file.file, TicketFaults(file, lottery));
        break;
      // Handled before the switch, since a missing wheel list can be in order; the case only
      // completes the switch.
      case DataFile::kWheelList:
        break;
    }
  }
  // A reading runs kept changing vouches for no set.
  const bool setFound = findings.Found() || !inspection.steady;
  // Looked at after setFound is settled, so that a record's problem is not taken for a fault of
  // the set.
  for (const InspectedRecord& record : inspection.records) CheckRecord(findings, record);
  // True when the records alone brought the problem. With valid files, a steady reading and one
  // unfinished commit, setFound is false and Found() is now true, so the last line reads "whole
  // and valid; a commit unfinished" and the check still fails.
  const bool unfinished = findings.Found() && !setFound;
  for (const std::string& leftover : inspection.leftovers) {
    findings.Add(leftover, "left over by a run that was stopped", false);
  }
  // Said only of a steady reading; for an unsteady one the claim that no run changed it would be
  // false, and the next finding speaks instead.
  if (inspection.lock == ReadingLock::kUnavailable && inspection.steady) {
    findings.Add("directory", "cannot be locked; read twice, and no run changed it in between",
                 false);
  }
  if (!inspection.steady) {
    findings.Add("directory", "runs changed the files while they were read; check again", true);
  }
  if (!inspection.listed) {
    findings.Add("directory",
                 "cannot be listed: leftovers and numbered commit records cannot be seen", false);
  }
  // Where the set already had a fault, Found() cannot tell whether the records added one, so their
  // mere presence counts.
  const bool anyRecord = unfinished || (setFound && !inspection.records.empty());
  findings.Add("set",
               std::string(setFound ? "not whole and valid" : "whole and valid") +
                   (anyRecord ? "; a commit unfinished" : "; nothing unfinished"),
               setFound || anyRecord);
  return findings.Done();
}

int CheckDataDirectory() {
  SetInspection inspection;
  // Only the inspection is guarded; judging what it read is done outside.
  try {
    inspection = InspectDataDirectory(CurrentFilePort());
  } catch (const FileFailure& failure) {
    (void)WriteStandardError("lotto-setup: --check: " + std::string(failure.what()) + "\n");
    return kDirectoryUnreadable;
  }
  const CheckReport report = ReportOf(inspection);
  // The whole report is joined first and goes out in a single write, so there is one result to
  // test.
  std::string text;
  for (const std::string& line : report.lines) text.append(line).append("\n");
  if (!WriteStandardOutput(text)) {
    (void)WriteStandardError(
        "lotto-setup: --check: cannot write the findings to standard output\n");
    // Given even if the check itself passed: a caller that reads only the status must not take
    // findings nobody saw for a pass.
    return kCheckFound;
  }
  return report.status;
}
