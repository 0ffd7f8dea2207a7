// The codes a failed call's errno gives, and the I/O error that is a read or a write fault by
// what the operation was doing.
#include <gtest/gtest.h>

#include <cerrno>

#include "datafiles/RuntimeErrorCode.h"

namespace {

// Calls RuntimeErrorCode with an errno and the operation that met it, and compares the result with
// fixed codes. A table runs each errno through one writing and one reading operation; the second
// test then keeps the errno at EIO and varies the operation, since EIO's is the only row whose two
// codes differ.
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
    // These two operations stand for the two sides: EIO must give 160 here and 161 below, while
    // ENOSPC must give 101 both times.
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
  // Opening and locking the directory belong to the reading side, so EIO there is 161.
  for (const FileOperation operation :
       {FileOperation::kOpenDirectory, FileOperation::kLockDirectory,
        FileOperation::kTestFileSystem, FileOperation::kTestName, FileOperation::kReadDirectory}) {
    EXPECT_EQ(RuntimeErrorCode(EIO, operation), 161) << static_cast<int>(operation);
  }
}

}  // namespace
