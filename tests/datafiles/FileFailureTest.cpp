// What a failure carries to the fatal error stop: the code the errno maps to, the location, and
// the message in words.
#include <gtest/gtest.h>

#include <cerrno>

#include "datafiles/FileFailure.h"
#include "datafiles/RuntimeErrorCode.h"

namespace {

struct CodeCase {
  int errnum;
  int whenWriting;
  int whenReading;
};

TEST(RuntimeErrorCode, ErrnoMapsToTheProgramsCodes) {
  const CodeCase cases[] = {
      {ENOENT, 3, 3},     {ENOTDIR, 3, 3},      {ENAMETOOLONG, 3, 3},  {ELOOP, 3, 3},
      {EMFILE, 4, 4},     {ENFILE, 4, 4},       {EACCES, 5, 5},        {EPERM, 5, 5},
      {EISDIR, 5, 5},     {ETXTBSY, 5, 5},      {EBUSY, 5, 5},         {ENOMEM, 8, 8},
      {ENOSPC, 101, 101}, {EDQUOT, 101, 101},   {EFBIG, 101, 101},     {EROFS, 150, 150},
      {ENXIO, 152, 152},  {ENODEV, 152, 152},   {ENOMEDIUM, 152, 152}, {EIO, 160, 161},
      {ESTALE, 162, 162}, {ENOTCONN, 162, 162}, {ETIMEDOUT, 162, 162}, {EEXIST, 162, 162},
  };
  for (const auto& [errnum, whenWriting, whenReading] : cases) {
    SCOPED_TRACE(errnum);
    EXPECT_EQ(RuntimeErrorCode(errnum, FileOperation::kWrite), whenWriting);
    EXPECT_EQ(RuntimeErrorCode(errnum, FileOperation::kTestName), whenReading);
  }
}

TEST(RuntimeErrorCode, IoErrorIsAReadFaultOnlyWhileReadingOrTesting) {
  for (const FileOperation operation :
       {FileOperation::kCreate, FileOperation::kSetMode, FileOperation::kWrite,
        FileOperation::kFlush, FileOperation::kClose, FileOperation::kRename,
        FileOperation::kSyncDirectory, FileOperation::kRemoveLeftover}) {
    EXPECT_EQ(RuntimeErrorCode(EIO, operation), 160) << static_cast<int>(operation);
  }
  for (const FileOperation operation :
       {FileOperation::kOpenDirectory, FileOperation::kLockDirectory,
        FileOperation::kTestFileSystem, FileOperation::kTestName, FileOperation::kReadDirectory}) {
    EXPECT_EQ(RuntimeErrorCode(EIO, operation), 161) << static_cast<int>(operation);
  }
}

TEST(FileFailure, MessageNamesTheOperationTheFileAndTheReason) {
  const FileFailure failure(101, 5, 0x42, "TICKET1.LOT", "write", ENOSPC);
  EXPECT_STREQ(failure.what(), "cannot write TICKET1.LOT: No space left on device");
  EXPECT_EQ(failure.code, 101);
  EXPECT_EQ(failure.segment, 5);
  EXPECT_EQ(failure.offset, 0x42);
  EXPECT_EQ(failure.path, "TICKET1.LOT");
  EXPECT_EQ(failure.operation, "write");
  EXPECT_EQ(failure.errnum, ENOSPC);

  const FileFailure refusal(5, 1, 0x21, "LOTTO.SET", "replace", "the file is read-only");
  EXPECT_STREQ(refusal.what(), "cannot replace LOTTO.SET: the file is read-only");
  EXPECT_EQ(refusal.errnum, 0);
}

}  // namespace
