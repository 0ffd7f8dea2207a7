// Commit records pinned as files: tests/golden/records/ holds a record of the current format
// byte for byte, and tests/golden/release-1.0.0/ one that release 1.0.0 wrote. Writing and reading
// a record change together when either changes, so a test that only reads back what was written
// cannot see the record's bytes move (a checksum's seed, a digit left out); one against a literal
// file can, and so can a later version that must read the records of this one. The checksums
// in those files are checked here by an FNV-1a of the test's own, not the program's.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/CommitRecord.h"
#include "datafiles/FileIdentity.h"

namespace {

std::string Golden(const std::string& path) {
  std::ifstream file(std::string(LOTTO_TESTS_DIR) + "/golden/" + path, std::ios::binary);
  EXPECT_TRUE(file.good()) << path;
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

// FNV-1a with its published offset bases and primes.
std::uint32_t Fnv1a32(std::string_view bytes) {
  std::uint32_t hash = 0x811c9dc5U;
  for (const unsigned char byte : bytes) hash = (hash ^ byte) * 0x01000193U;
  return hash;
}

std::uint64_t Fnv1a64(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001b3ULL;
  return hash;
}

std::uint64_t FromHex(const std::string& text) {
  return std::stoull(text, nullptr, 16);
}

std::vector<std::string> Fields(const std::string& line) {
  std::istringstream words(line);
  std::vector<std::string> fields;
  for (std::string word; words >> word;) fields.push_back(word);
  return fields;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The end line's checksum against every byte before it.
void ExpectEndLineChecksum(const std::string& text) {
  const std::size_t end = text.rfind("\nend ") + 1;
  const std::vector<std::string> fields = Fields(text.substr(end));
  ASSERT_EQ(fields.size(), 3U) << text;
  EXPECT_EQ(fields[2].size(), 8U);
  EXPECT_EQ(FromHex(fields[2]), Fnv1a32(std::string_view(text).substr(0, end))) << text;
}

constexpr const char* kGoldenRecord = "records/six-picks-over-five-picks.commit";
constexpr const char* kNumber = ".4711";

// The record of the six-picks set written over the five-picks one, every file of both golden
// sets: the checksums are of those files' bytes, the identities made up. LOTTO.SET, LOTTO.LST and
// TICKET1.LOT were moved aside (their old bytes read), the other old files linked; WHEEL.LST had
// none.
CommitRecord FixedRecord() {
  struct Line {
    DataFile file;
    std::uint64_t newChecksum;
    std::uint64_t oldChecksum;  // 0: not read
  };
  const Line lines[] = {
      {DataFile::kSettings, 0x47d4e9abeed1cfe2ULL, 0x0d6411564e5d0869ULL},
      {DataFile::kDefaultSet, 0x665632cac1505d59ULL, 0},
      {DataFile::kSetList, 0xe45117efe5ad6d74ULL, 0xe45117efe5ad6d74ULL},
      {DataFile::kDefaultTickets, 0xb998526fee7aac65ULL, 0},
      {DataFile::kTickets1, 0x9e7a999d39601e55ULL, 0x4924164ad2b26958ULL},
      {DataFile::kTickets2, 0xc6b1f33676fa25f8ULL, 0},
      {DataFile::kWheelList, 0x4aaea6b11ae35142ULL, 0},
  };
  CommitRecord record;
  std::uint64_t index = 0;
  for (const Line& line : lines) {
    RecordedFile file;
    file.file = line.file;
    file.temporary = std::string(".lotto-setup-tmp.") + DataFileName(line.file) + kNumber;
    file.temporaryIdentity = FileIdentity{2049, 3000 + index};
    file.newChecksum = line.newChecksum;
    if (line.file != DataFile::kWheelList) {
      file.backup = std::string(".lotto-setup-old.") + DataFileName(line.file) + kNumber;
      file.oldIdentity = FileIdentity{2049, 2000 + index};
      if (line.oldChecksum != 0) file.oldChecksum = line.oldChecksum;
    }
    record.files.push_back(file);
    ++index;
  }
  return record;
}

TEST(GoldenRecord, ARecordIsWrittenByteForByteAsTheGoldenFile) {
  EXPECT_EQ(FormatCommitRecord(FixedRecord()), Golden(kGoldenRecord));
}

TEST(GoldenRecord, TheGoldenFileIsReadBackToTheSameRecord) {
  const ParsedRecord parsed = ParseCommitRecord(Golden(kGoldenRecord));
  ASSERT_TRUE(parsed.complete.has_value());
  EXPECT_EQ(*parsed.complete, FixedRecord());
  EXPECT_TRUE(parsed.leftovers.empty());
}

TEST(GoldenRecord, ItsChecksumsAreFnv1aOfTheBytesTheyVouchFor) {
  const std::string text = Golden(kGoldenRecord);
  ExpectEndLineChecksum(text);
  std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 9U);
  EXPECT_EQ(lines.front(), "lotto-setup commit 2");
  EXPECT_EQ(lines.back().substr(0, 6), "end 7 ");
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::vector<std::string> fields = Fields(lines[i]);
    ASSERT_EQ(fields.size(), 7U) << lines[i];
    SCOPED_TRACE(fields[0]);
    EXPECT_EQ(fields[3].size(), 16U);
    const std::string fresh = Golden("six-picks/" + fields[0]);
    EXPECT_EQ(FromHex(fields[3]), Fnv1a64(fresh));
    // And the program's own checksum of a file's bytes is that one.
    EXPECT_EQ(ContentChecksum(fresh), Fnv1a64(fresh));
    if (fields[6] != "-") {
      EXPECT_EQ(fields[6].size(), 16U);
      EXPECT_EQ(FromHex(fields[6]), Fnv1a64(Golden("five-picks/" + fields[0])));
    }
  }
}

// What release 1.0.0 wrote, killed before its first rename: whole, read with what that format
// does not say unknown, and its checksum the same FNV-1a.
TEST(GoldenRecord, ARecordThatReleaseOneWroteIsReadWhole) {
  const std::string text = Golden("release-1.0.0/before-renames/.lotto-setup-commit");
  ExpectEndLineChecksum(text);
  const ParsedRecord parsed = ParseCommitRecord(text);
  ASSERT_TRUE(parsed.complete.has_value()) << text;
  const std::vector<DataFile> order = {
      DataFile::kSettings, DataFile::kDefaultSet, DataFile::kSetList,  DataFile::kDefaultTickets,
      DataFile::kTickets1, DataFile::kTickets2,   DataFile::kWheelList};
  ASSERT_EQ(parsed.complete->files.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const RecordedFile& file = parsed.complete->files[i];
    const std::string name = DataFileName(order[i]);
    SCOPED_TRACE(name);
    EXPECT_EQ(file.file, order[i]);
    EXPECT_EQ(file.temporary, ".lotto-setup-tmp." + name + ".6957316315130990134");
    EXPECT_EQ(file.backup.has_value(), order[i] != DataFile::kWheelList);
    if (file.backup) {
      EXPECT_EQ(*file.backup, ".lotto-setup-old." + name + ".6957316315130990134");
    }
    EXPECT_FALSE(file.temporaryIdentity || file.newChecksum || file.oldIdentity ||
                 file.oldChecksum);
  }
}

}  // namespace
