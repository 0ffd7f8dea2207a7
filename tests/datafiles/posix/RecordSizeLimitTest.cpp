// The longest record a run reads, on a real directory through the POSIX file port: a record of
// exactly kMaxRecordSize bytes is read whole, and one a byte longer is not the program's, even
// where its first kMaxRecordSize bytes are a whole record, so that the limit of the read itself
// is pinned and not only the parser's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "datafiles/CommitJournal.h"
#include "datafiles/CommitRecord.h"
#include "datafiles/FilePort.h"
#include "support/ScratchDirectoryTest.h"

namespace {

constexpr const char* kRecordName = ".lotto-setup-commit";

// Identities of twenty digits each, and names' numbers long enough (they may have any length,
// while a name has at most 255 bytes, of which the longest prefix takes 29) that a record of
// every file reaches the limit.
constexpr std::uint64_t kLongest = 18'446'744'073'709'551'615ULL;
constexpr std::size_t kNumber = 200;
constexpr std::size_t kLongestNumber = 226;

// A whole record of exactly `size` bytes: every file of a set, each name's number long enough
// that the lines add up to it.
std::string WholeRecordOf(std::size_t size) {
  CommitRecord record;
  for (const DataFile file : AllDataFiles()) {
    RecordedFile recorded;
    recorded.file = file;
    recorded.temporaryIdentity = FileIdentity{kLongest, kLongest};
    recorded.newChecksum = 3;
    recorded.backup = "";
    recorded.oldIdentity = FileIdentity{kLongest, kLongest};
    record.files.push_back(recorded);
  }
  const auto withNumbers = [&](std::size_t extra) {
    // Numbers of kNumber digits, each name a little longer in turn until `extra` is spent.
    CommitRecord numbered = record;
    std::size_t left = extra;
    for (RecordedFile& recorded : numbered.files) {
      const std::string name = DataFileName(recorded.file);
      const std::size_t temporaryExtra = std::min<std::size_t>(left, kLongestNumber - kNumber);
      left -= temporaryExtra;
      const std::size_t backupExtra = std::min<std::size_t>(left, kLongestNumber - kNumber);
      left -= backupExtra;
      recorded.temporary =
          ".lotto-setup-tmp." + name + "." + std::string(kNumber + temporaryExtra, '7');
      recorded.backup = ".lotto-setup-old." + name + "." + std::string(kNumber + backupExtra, '7');
    }
    EXPECT_EQ(left, 0U) << "no names long enough for " << size << " bytes";
    return FormatCommitRecord(numbered);
  };
  const std::size_t shortest = withNumbers(0).size();
  EXPECT_LE(shortest, size);
  std::string text = withNumbers(size - shortest);
  EXPECT_EQ(text.size(), size);
  return text;
}

class RecordSizeLimit : public ScratchDirectoryTest {
 protected:
  // What the journal reads of the record `text` under the plain name.
  static CommitJournal::RecordCourse CourseOf(const std::string& text) {
    WriteFile(kRecordName, text);
    EXPECT_EQ(::chmod(kRecordName, 0644), 0);
    FilePort& port = PlatformFilePort();
    std::unique_ptr<PortDirectory> directory;
    EXPECT_FALSE(port.OpenDirectory(directory).Failed());
    CommitJournal journal(port, *directory, "1");
    return journal.CourseOf(kRecordName);
  }
};

TEST_F(RecordSizeLimit, ARecordOfExactlyTheLimitIsReadWhole) {
  const std::string text = WholeRecordOf(kMaxRecordSize);
  ASSERT_TRUE(ParseCommitRecord(text).complete.has_value());
  const CommitJournal::RecordCourse course = CourseOf(text);
  EXPECT_TRUE(course.parsed.complete.has_value());
  // Whole, but naming nothing that is there: superseded, not cut off.
  EXPECT_EQ(course.course, CommitJournal::Course::kDropSuperseded);
}

TEST_F(RecordSizeLimit, ARecordOneByteOverTheLimitIsNotWholeThoughItsFirstBytesAre) {
  const CommitJournal::RecordCourse course = CourseOf(WholeRecordOf(kMaxRecordSize) + "\n");
  EXPECT_FALSE(course.parsed.complete.has_value());
  EXPECT_EQ(course.course, CommitJournal::Course::kRemoveCutOff);
}

}  // namespace
