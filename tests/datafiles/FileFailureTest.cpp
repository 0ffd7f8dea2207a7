// What a failure carries to the fatal error stop: the code, the location as the report numbers
// it, and the message in words.
#include <gtest/gtest.h>

#include "datafiles/FileFailure.h"

namespace {

// Builds failures directly, without touching a disk, and checks that the constructor's arguments
// come back both as fields and as one sentence.
TEST(FileFailure, MessageNamesTheOperationTheFileAndTheReason) {
  const FileFailure failure(101, DataFile::kTickets1, FileOperation::kWrite,
                            "No space left on device");
  EXPECT_STREQ(failure.what(), "cannot write TICKET1.LOT: No space left on device");
  EXPECT_EQ(failure.code, 101);
  EXPECT_EQ(failure.file, DataFile::kTickets1);
  EXPECT_EQ(failure.operation, FileOperation::kWrite);
  EXPECT_EQ(failure.path, "TICKET1.LOT");

  // The verb comes from the operation: a refusal over a read-only file reads "cannot replace",
  // with the reason after the colon.
  const FileFailure refusal(5, DataFile::kSettings, FileOperation::kRefuseReadOnly,
                            "the file is read-only");
  EXPECT_STREQ(refusal.what(), "cannot replace LOTTO.SET: the file is read-only");

  // With an empty reason the colon and the space go as well, so the message ends at the file name.
  const FileFailure bare(162, DataFile::kWheelList, FileOperation::kClose, "");
  EXPECT_STREQ(bare.what(), "cannot close WHEEL.LST");
}

// A nullopt file stands for the directory itself. Its number 0 cannot be mistaken for a data file,
// as those count from 1.
TEST(FileFailure, TheDirectoryIsNamedInWordsAndNumberedNought) {
  const FileFailure failure(5, std::nullopt, FileOperation::kLockDirectory, "Permission denied");
  EXPECT_STREQ(failure.what(), "cannot lock the current directory: Permission denied");
  EXPECT_EQ(failure.path, "the current directory");
  EXPECT_EQ(failure.FileNumber(), 0);
  EXPECT_EQ(failure.OperationNumber(), 0x11);
}

TEST(FileFailure, ADirectoryGivenByTheUserIsNamedAsGiven) {
  // The quotes are part of the name passed in, and the message repeats them after "the directory".
  NameDataDirectory("\"/srv/lotto\"");
  const FileFailure failure(5, std::nullopt, FileOperation::kLockDirectory, "Permission denied");
  const FileFailure onFile(101, DataFile::kTickets1, FileOperation::kWrite, "No space left");
  // The name is shared by the whole process, so it is cleared for later tests. Clearing it before
  // the checks also shows that a failure keeps the name it was built with.
  NameDataDirectory("");
  EXPECT_STREQ(failure.what(), "cannot lock the directory \"/srv/lotto\": Permission denied");
  EXPECT_EQ(failure.FileNumber(), 0);
  EXPECT_STREQ(onFile.what(), "cannot write TICKET1.LOT: No space left") << "files by name alone";
  // Built after the clearing, so it falls back to the default wording.
  const FileFailure afterwards(5, std::nullopt, FileOperation::kLockDirectory, "Permission denied");
  EXPECT_EQ(afterwards.path, "the current directory");
}

TEST(FileFailure, TheLocationIsTheFilesNumberAndTheOperationsAsEverReported) {
  struct Row {
    DataFile file;
    FileOperation operation;
    std::uint16_t fileNumber;
    std::uint16_t operationNumber;
  };
  // Takes the seven files in number order, each with a different operation. The two numbers are
  // independent: kTickets2 with kFlush gives 6 and 0x43, and neither depends on the code 5 or the
  // empty reason.
  const Row rows[] = {
      {DataFile::kSettings, FileOperation::kTestName, 1, 0x20},
      {DataFile::kDefaultSet, FileOperation::kRefuseReadOnly, 2, 0x21},
      {DataFile::kSetList, FileOperation::kRefuseNotAFile, 3, 0x22},
      {DataFile::kDefaultTickets, FileOperation::kCreate, 4, 0x40},
      {DataFile::kTickets1, FileOperation::kSetMode, 5, 0x41},
      {DataFile::kTickets2, FileOperation::kFlush, 6, 0x43},
      {DataFile::kWheelList, FileOperation::kRename, 7, 0x50},
  };
  for (const Row& row : rows) {
    // The expectations do not stop the loop, so the trace tells which row a mismatch belongs to.
    SCOPED_TRACE(DataFileName(row.file));
    const FileFailure failure(5, row.file, row.operation, "");
    EXPECT_EQ(failure.FileNumber(), row.fileNumber);
    EXPECT_EQ(failure.OperationNumber(), row.operationNumber);
  }
}

}  // namespace
