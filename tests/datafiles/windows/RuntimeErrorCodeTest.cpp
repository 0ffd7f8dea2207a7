// Windows error numbers as the runtime error codes a failed file operation reports.
#include <gtest/gtest.h>
#include <windows.h>

#include "datafiles/RuntimeErrorCode.h"

namespace {

// The port carries GetLastError's DWORD as an int.
int Code(DWORD windowsError, FileOperation operation) {
  // Any DWORD above 0x7FFFFFFF turns negative in this cast, so 0xFFFFFFFF reaches RuntimeErrorCode
  // as -1.
  return RuntimeErrorCode(static_cast<int>(windowsError), operation);
}

// One row of the mapping table. The text in `why` takes no part in the check; it is printed as the
// trace when the row fails.
struct CodeCase {
  DWORD windowsError;
  int code;
  const char* why;
};

TEST(WindowsRuntimeErrorCode, ErrorNumbersMapToTheProgramsCodes) {
  // Numbers 1 to 18 stand for themselves, while the drive-level rows from 19 to 31 are moved up by
  // 131: 19 gives 150, 23 gives 154 and 31 gives 162. The later rows fold newer Windows errors
  // into those same codes, or into 101 for a full disk.
  const CodeCase cases[] = {
      {1, 1, "the old system's own numbers pass through, from the first"},
      {2, 2, "ERROR_FILE_NOT_FOUND"},
      {3, 3, "ERROR_PATH_NOT_FOUND"},
      {4, 4, "ERROR_TOO_MANY_OPEN_FILES"},
      {5, 5, "ERROR_ACCESS_DENIED"},
      {8, 8, "ERROR_NOT_ENOUGH_MEMORY"},
      {18, 18, "ERROR_NO_MORE_FILES, the last of the own numbers"},
      {19, 150, "ERROR_WRITE_PROTECT: a write-protected disk"},
      {21, 152, "ERROR_NOT_READY: drive not ready"},
      {23, 154, "ERROR_CRC: a drive-level error between the named ones keeps its place"},
      {29, 160, "ERROR_WRITE_FAULT"},
      {30, 161, "ERROR_READ_FAULT"},
      {31, 162, "ERROR_GEN_FAILURE, the last drive-level error"},
      {32, 5, "ERROR_SHARING_VIOLATION: another program has the file open"},
      {33, 5, "ERROR_LOCK_VIOLATION: a range of the file is locked"},
      {39, 101, "ERROR_HANDLE_DISK_FULL"},
      {112, 101, "ERROR_DISK_FULL"},
      {1295, 101, "ERROR_DISK_QUOTA_EXCEEDED: a quota is a full disk for this user"},
      {ERROR_FILE_TOO_LARGE, 101, "the file system takes no more of this file"},
      {ERROR_INVALID_NAME, 3, "a name the file system cannot hold"},
      {ERROR_FILENAME_EXCED_RANGE, 3, "a path too long"},
      {ERROR_DIRECTORY, 3, "a directory in the path is not one"},
      {ERROR_DELETE_PENDING, 5, "a name whose file is being removed"},
      {ERROR_PRIVILEGE_NOT_HELD, 5, "refused by the system's rights"},
      {ERROR_NO_SYSTEM_RESOURCES, 8, "the system is out of memory of its own"},
      {ERROR_NO_MEDIA_IN_DRIVE, 152, "a removable drive without its medium"},
      {ERROR_DEV_NOT_EXIST, 152, "a network drive gone"},
      {0, 162, "a failure without an error number is a general failure"},
      {ERROR_FILE_EXISTS, 162, "anything else is a general failure"},
      {ERROR_INVALID_PARAMETER, 162, "anything else is a general failure"},
  };
  for (const auto& [windowsError, code, why] : cases) {
    SCOPED_TRACE(why);
    // Both operations must give the same code for every row in the table. The one number tested
    // here whose code depends on the operation, ERROR_IO_DEVICE, has a test of its own below.
    EXPECT_EQ(Code(windowsError, FileOperation::kWrite), code) << windowsError;
    EXPECT_EQ(Code(windowsError, FileOperation::kTestName), code) << windowsError;
  }
}

TEST(WindowsRuntimeErrorCode, DeviceIoErrorIsAReadFaultOnlyWhileReadingOrTesting) {
  // The general device error takes the code of a write fault, 160 as for error 29, or of a read
  // fault, 161 as for error 30, depending on what was being done. A rename counts as writing.
  EXPECT_EQ(Code(ERROR_IO_DEVICE, FileOperation::kWrite), 160);
  EXPECT_EQ(Code(ERROR_IO_DEVICE, FileOperation::kRename), 160);
  EXPECT_EQ(Code(ERROR_IO_DEVICE, FileOperation::kTestName), 161);
  EXPECT_EQ(Code(ERROR_IO_DEVICE, FileOperation::kReadDirectory), 161);
}

TEST(WindowsRuntimeErrorCode, EveryErrorNumberGivesAnExitStatusThatReportsAFailure) {
  // Error numbers run far beyond what an exit status holds; the codes must stay in 1..255.
  for (DWORD windowsError = 0; windowsError < 0x4000; ++windowsError) {
    // The loop covers 0 to 16383, so it runs through the numbers that have no row above as well.
    const int code = Code(windowsError, FileOperation::kWrite);
    // An assertion that stops the test at the first bad number keeps one broken rule from printing
    // thousands of failures. Zero must not come out, since an exit status of 0 means success.
    ASSERT_GE(code, 1) << windowsError;
    ASSERT_LE(code, 255) << windowsError;
  }
  // This is -1 once cast, so it also shows that a negative number ends as the general failure and
  // is not passed through as a small one.
  EXPECT_EQ(Code(0xFFFFFFFF, FileOperation::kWrite), 162);
}

}  // namespace
