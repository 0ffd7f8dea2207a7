// The commit record's format and the names of the program's own files: the record's bytes, that
// every record cut short is told from a whole one, that what is not exactly a record of the
// program's is not trusted, and which names are a run's temporaries, backups and records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datafiles/CommitRecord.h"
#include "datafiles/RunFileNames.h"

namespace {

// Every field is filled, optional ones included, so a test can blank or change just one and know
// that nothing else differs. The old and the temporary file have inodes 1200 and 1234 on the same
// device number, 2049, and an identity is written as the two joined by a colon, 2049:1234.
RecordedFile Settings() {
  RecordedFile file;
  file.file = DataFile::kSettings;
  file.temporary = ".lotto-setup-tmp.LOTTO.SET.4711";
  file.temporaryIdentity = FileIdentity{2049, 1234};
  file.newChecksum = 0x5d1c8a0f93e3a5b1ULL;
  file.backup = ".lotto-setup-old.LOTTO.SET.4711";
  file.oldIdentity = FileIdentity{2049, 1200};
  file.oldChecksum = 0x0c7e1f8f3aa2b441ULL;
  return file;
}

// The backup, the old identity and the old checksum stay unset, as for a file that replaces
// nothing. The record writes each of the three as a dash, which gives the "- - -" that ends its
// line.
RecordedFile WheelList() {
  RecordedFile file;
  file.file = DataFile::kWheelList;
  file.temporary = ".lotto-setup-tmp.WHEEL.LST.4711";
  file.temporaryIdentity = FileIdentity{2049, 1235};
  file.newChecksum = 0xa08a91f3c3d1e6a2ULL;
  return file;
}

// The order of the two entries counts: the expected text and the line offsets in the cut-short
// test both take LOTTO.SET as the second line and WHEEL.LST as the third.
const CommitRecord kRecord = {{Settings(), WheelList()}};

// Every line of it, as a later run (or a person looking) reads it.
constexpr std::string_view kRecordText =
    "lotto-setup commit 2\n"
    "LOTTO.SET .lotto-setup-tmp.LOTTO.SET.4711 2049:1234 5d1c8a0f93e3a5b1 "
    ".lotto-setup-old.LOTTO.SET.4711 2049:1200 0c7e1f8f3aa2b441\n"
    "WHEEL.LST .lotto-setup-tmp.WHEEL.LST.4711 2049:1235 a08a91f3c3d1e6a2 - - -\n"
    "end 2 ";

TEST(CommitRecord, IsWrittenAsItsLinesAndReadBackWhole) {
  const std::string text = FormatCommitRecord(kRecord);
  // The expected text stops after "end 2 ", so only the checksum and its line feed remain to be
  // checked by shape. This has to be an ASSERT, since the substr below relies on the text being at
  // least that long.
  ASSERT_TRUE(text.starts_with(kRecordText)) << text;
  // Eight hexadecimal digits of checksum, then the last line feed.
  const std::string checksum = text.substr(kRecordText.size());
  EXPECT_EQ(checksum.size(), 9U) << text;
  // The first character that is not a lower-case hexadecimal digit must be at index 8. Together
  // with the size of 9, that leaves exactly eight digits and one closing character.
  EXPECT_EQ(checksum.find_first_not_of("0123456789abcdef"), 8U) << text;
  EXPECT_EQ(checksum.back(), '\n');

  const ParsedRecord parsed = ParseCommitRecord(text);
  ASSERT_TRUE(parsed.complete.has_value());
  EXPECT_EQ(*parsed.complete, kRecord);
  // The names of a whole record are reached through its entries. Leftovers are filled only when
  // the record is not whole, as the cut-short test shows.
  EXPECT_TRUE(parsed.leftovers.empty());
}

TEST(CommitRecord, AnOldFileWhoseBytesWereNotReadIsKnownByItsIdentity) {
  RecordedFile file = Settings();
  file.oldChecksum.reset();
  const std::string text = FormatCommitRecord({{file}});
  // The line feed in the searched text pins the dash to the last field of the line, straight after
  // the old identity, so a dash elsewhere cannot satisfy it.
  EXPECT_NE(text.find(" 2049:1200 -\n"), std::string::npos) << text;
  const ParsedRecord parsed = ParseCommitRecord(text);
  ASSERT_TRUE(parsed.complete.has_value());
  EXPECT_EQ(parsed.complete->files.at(0), file);
}

TEST(CommitRecord, ARecordOfTheEarlierFormatIsReadWithWhatItDoesNotSayUnknown) {
  const std::string text =
      "lotto-setup commit 1\n"
      "LOTTO.SET .lotto-setup-tmp.LOTTO.SET.4711 .lotto-setup-old.LOTTO.SET.4711\n"
      "WHEEL.LST .lotto-setup-tmp.WHEEL.LST.4711 -\n";
  CommitRecord earlier;
  // The loop takes each entry by value, so clearing its fields leaves the shared record as it was.
  // File, temporary and backup names are all that remain, which is what the earlier format can
  // say.
  for (RecordedFile file : kRecord.files) {
    file.temporaryIdentity.reset();
    file.newChecksum.reset();
    file.oldIdentity.reset();
    file.oldChecksum.reset();
    earlier.files.push_back(file);
  }
  const std::string whole = FormatEarlierCommitRecord(earlier);
  ASSERT_TRUE(whole.starts_with(text)) << whole;
  const ParsedRecord parsed = ParseCommitRecord(whole);
  ASSERT_TRUE(parsed.complete.has_value());
  EXPECT_EQ(*parsed.complete, earlier);
}

TEST(CommitRecord, EveryRecordCutShortIsNotWholeAndNamesWhatItsWholeLinesName) {
  const std::string text = FormatCommitRecord(kRecord);
  // Each offset is the position just after a line feed, so a prefix of that length holds all the
  // lines before it whole. The first line has 20 characters and its line feed, so the second
  // starts at 21, and a prefix of 21 bytes names no file yet.
  const std::size_t secondLine = text.find('\n') + 1;
  const std::size_t thirdLine = text.find('\n', secondLine) + 1;
  const std::size_t endLine = text.find('\n', thirdLine) + 1;
  // The loop ends one byte short of the whole text, so the longest prefix lacks only the final
  // line feed. Even that one must not count as complete.
  for (std::size_t length = 0; length < text.size(); ++length) {
    SCOPED_TRACE(length);
    const ParsedRecord parsed = ParseCommitRecord(text.substr(0, length));
    EXPECT_FALSE(parsed.complete.has_value());
    std::vector<std::string> expected;
    // A line's names count only once its line feed is there: at one byte less than this offset the
    // backup's line is still cut and nothing is expected. The comparison is ordered, temporary
    // before backup.
    if (length >= thirdLine) {
      expected = {".lotto-setup-tmp.LOTTO.SET.4711", ".lotto-setup-old.LOTTO.SET.4711"};
    }
    // WHEEL.LST has no backup, so its whole line adds one name, not two.
    if (length >= endLine) expected.emplace_back(".lotto-setup-tmp.WHEEL.LST.4711");
    EXPECT_EQ(parsed.leftovers, expected);
    // A power cut may leave the file its length with zeros where the bytes were lost.
    std::string zeroed = text;
    // At length 0 the whole text becomes zeros, and at the last length only the final line feed
    // does. The size stays that of a whole record, so the size alone cannot tell the two apart.
    std::fill(zeroed.begin() + static_cast<std::ptrdiff_t>(length), zeroed.end(), '\0');
    EXPECT_FALSE(ParseCommitRecord(zeroed).complete.has_value());
  }
}

TEST(CommitRecord, WhatIsNotExactlyARecordOfTheProgramsIsNotTrusted) {
  const std::string text = FormatCommitRecord(kRecord);
  const std::string lines = text.substr(0, text.rfind("end "));
  struct Row {
    std::string text;
    const char* reason;
  };
  // The entries are formatted after they were chosen, so the checksum matches the text and the
  // refusal has to come from what the entries say.
  const auto reformatted = [](std::vector<RecordedFile> files) {
    return FormatCommitRecord({std::move(files)});
  };
  // The change is made to the entry before it is formatted. The record therefore carries a
  // matching checksum, and only the check of the changed field can refuse it.
  const auto with = [](auto change) {
    RecordedFile file = Settings();
    change(file);
    return FormatCommitRecord({{file}});
  };
  // Only the first occurrence is replaced, and the replacement may have another length. The
  // searched text must occur in the Settings record: otherwise find gives npos and replace throws
  // std::out_of_range.
  const auto edited = [&](std::string_view from, std::string_view to) {
    std::string changed = FormatCommitRecord({{Settings()}});
    changed.replace(changed.find(from), from.size(), to);
    return changed;
  };
  // Still well formed line by line: only the checksum tells.
  std::string flipped = text;
  // Index 7 of "SET.4711" is its last digit, so the temporary's number turns from 4711 into 4712.
  // That is still a proper name for a temporary of LOTTO.SET, and the length is unchanged.
  flipped[flipped.find("SET.4711") + 7] = '2';
  std::string crlf;
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const Row rows[] = {
      {flipped, "a byte changed: the checksum does not match"},
      {lines + "end 3 " + text.substr(text.rfind(' ') + 1), "the count does not match"},
      {text + "LOTTO.DEF .lotto-setup-tmp.LOTTO.DEF.4711 1:2 0000000000000000 - - -\n",
       "a line after the end line"},
      {crlf, "CR LF line ends are not the record's"},
      {"lotto-setup commit 3\n" + text.substr(text.find('\n') + 1), "another version"},
      {"lotto-setup commit 1\n" + text.substr(text.find('\n') + 1),
       "lines of this format under the earlier one's first line"},
      {reformatted({kRecord.files[0], kRecord.files[0]}), "one data file twice"},
      {with([](RecordedFile& file) { file.temporary = ".lotto-setup-tmp.LOTTO.DEF.4711"; }),
       "a temporary of another data file"},
      {with([](RecordedFile& file) { file.backup = ".lotto-setup-old.LOTTO.DEF.4711"; }),
       "a backup of another data file"},
      {with([](RecordedFile& file) { file.temporary = "../LOTTO.SET"; }),
       "a name outside the directory"},
      {with([](RecordedFile& file) { file.backup = "NOTES.TXT"; }),
       "a backup that is not a backup's name"},
      {with([](RecordedFile& file) { file.temporary += " extra"; }), "a field too many"},
      {edited(" 2049:1234 ", " 2049: "), "an identity without its inode"},
      {edited(" 2049:1234 ", " 02049:1234 "), "a number with a leading zero"},
      {edited(" 2049:1234 ", " -1:1234 "), "a signed number"},
      {edited("5d1c8a0f93e3a5b1", "5D3D14B68FC994F9"), "a checksum in upper case"},
      {edited("5d1c8a0f93e3a5b1", "5d1c8a0f"), "a checksum too short"},
      {edited(" 2049:1200 0c7e1f8f3aa2b441", " - -"), "a backup without the old file's identity"},
      {edited(" 2049:1200 0c7e1f8f3aa2b441", " 2049:1200"), "a field too few"},
      {edited(".lotto-setup-old.LOTTO.SET.4711", "-"), "an old identity without a backup"},
      {text + std::string(kMaxRecordSize, '#'), "longer than any record of the program's"},
      {"", "empty: created, never written"},
  };
  for (const Row& row : rows) {
    EXPECT_FALSE(ParseCommitRecord(row.text).complete.has_value()) << row.reason;
  }
}

TEST(RunFileNames, OnlyExactNamesAreTheProgramsOwn) {
  struct Row {
    const char* name;
    const char* temporaryOf;  // the data file, or "" for none
    const char* backupOf;
    const char* record;  // "forward", "back" (with the number after a space), or ""
    const char* reason;
  };
  const Row rows[] = {
      {".lotto-setup-tmp.LOTTO.SET.4711", "LOTTO.SET", "", "", "a temporary"},
      {".lotto-setup-old.WHEEL.LST.1", "", "WHEEL.LST", "", "a backup, the last file too"},
      {".lotto-setup-old.WHEEL.LST", "", "", "", "a backup needs its number"},
      {".lotto-setup-old.NOTES.TXT.1", "", "", "", "not a data file's backup"},
      {".lotto-setup-commit", "", "", "forward ", "the plain record"},
      {".lotto-setup-rollback", "", "", "back ", "the plain record, rolled back"},
      {".lotto-setup-commit.4711", "", "", "forward 4711", "a numbered record"},
      {".lotto-setup-rollback.10000004711", "", "", "back 10000004711", "numbered, rolled back"},
      {".lotto-setup-commit.", "", "", "", "a dot without a number"},
      {".lotto-setup-commit.12x", "", "", "", "not a number"},
      {".lotto-setup-commitment", "", "", "", "a longer word"},
      {".lotto-setup-lock", "", "", "", "the lock is no record"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + ": " + row.reason);
    const std::optional<DataFile> temporary = TemporaryOf(row.name);
    EXPECT_EQ(temporary ? DataFileName(*temporary) : "", std::string(row.temporaryOf));
    const std::optional<DataFile> backup = BackupOf(row.name);
    EXPECT_EQ(backup ? DataFileName(*backup) : "", std::string(row.backupOf));
    const std::optional<RecordName> record = RecordNameOf(row.name);
    std::string described;
    // With no record the description stays empty. A plain record has an empty number, so it gives
    // "forward " or "back " with the space still at the end, which the rows must spell out.
    if (record) {
      described = record->direction == RecordDirection::kForward ? "forward " : "back ";
      described += record->number;
      // Parsing and building must be inverses: the name made from the parsed direction and number
      // is the very name that was read.
      EXPECT_EQ(NameOfRecord(*record), row.name);
    }
    EXPECT_EQ(described, row.record);
  }
}

TEST(RunFileNames, NamesAreTheirPatternsAndTheRunsNumber) {
  // The number is passed as text. 10000004711 is larger than 32 bits can hold, so it would not
  // survive a detour through such an integer.
  EXPECT_EQ(TemporaryName(DataFile::kTickets1, "10000004711"),
            ".lotto-setup-tmp.TICKET1.LOT.10000004711");
  EXPECT_EQ(BackupName(DataFile::kSettings, "4711"), ".lotto-setup-old.LOTTO.SET.4711");
}

}  // namespace
