// The Windows error numbers (GetLastError) mapped to the runtime error codes. Windows keeps the
// old system's numbers: 1-18 are its own error codes and pass through, and 19-31 are its
// drive-level errors in the order of the old device codes, reported as 150 and up.
//   2-18  pass through              ERROR_FILE_NOT_FOUND 2, ERROR_PATH_NOT_FOUND 3,
//                                   ERROR_TOO_MANY_OPEN_FILES 4, ERROR_ACCESS_DENIED 5,
//                                   ERROR_NOT_ENOUGH_MEMORY 8, ...
//   3     path not found            ERROR_INVALID_NAME, ERROR_BAD_PATHNAME,
//                                   ERROR_FILENAME_EXCED_RANGE, ERROR_DIRECTORY,
//                                   ERROR_CANT_RESOLVE_FILENAME
//   5     access denied             ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION, ERROR_BUSY,
//                                   ERROR_DELETE_PENDING, ERROR_USER_MAPPED_FILE,
//                                   ERROR_PRIVILEGE_NOT_HELD
//   8     not enough memory         ERROR_NO_SYSTEM_RESOURCES, ERROR_COMMITMENT_LIMIT,
//                                   ERROR_NOT_ENOUGH_QUOTA
// 101     write not completed       ERROR_HANDLE_DISK_FULL, ERROR_DISK_FULL, ERROR_FILE_TOO_LARGE,
//                                   ERROR_DISK_QUOTA_EXCEEDED
// 150-162 drive-level failure       ERROR_WRITE_PROTECT 19 -> 150 ... ERROR_GEN_FAILURE 31 -> 162
// 152     drive not ready           ERROR_DEV_NOT_EXIST, ERROR_NO_MEDIA_IN_DRIVE
// 160/161 device write/read fault   ERROR_IO_DEVICE, by whether the operation wrote or read
// 162     general failure           everything else, and no error number at all
#include <windows.h>

#include "datafiles/RuntimeErrorCode.h"

namespace {

// The old system's own error numbers end below the first drive-level one.
constexpr DWORD kFirstDriveError = ERROR_WRITE_PROTECT;
constexpr DWORD kLastDriveError = ERROR_GEN_FAILURE;
// ERROR_WRITE_PROTECT is device error 0, reported as 150.
constexpr int kFirstDriveCode = 150;
constexpr int kWriteNotCompleted = 101;
constexpr int kWriteFault = 160;
constexpr int kReadFault = 161;
constexpr int kGeneralFailure = 162;
// ERROR_DISK_QUOTA_EXCEEDED, which mingw-w64's headers lack.
constexpr DWORD kDiskQuotaExceeded = 1295;

}  // namespace

int RuntimeErrorCode(int errnum, FileOperation operation) {
  // The port carries the number as an int; GetLastError's DWORD comes back whole.
  const auto windowsError = static_cast<DWORD>(errnum);
  if (windowsError == ERROR_SUCCESS) return kGeneralFailure;
  if (windowsError < kFirstDriveError) return static_cast<int>(windowsError);
  if (windowsError <= kLastDriveError) {
    return kFirstDriveCode + static_cast<int>(windowsError - kFirstDriveError);
  }
  switch (windowsError) {
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_CANT_RESOLVE_FILENAME:
      return ERROR_PATH_NOT_FOUND;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY:
    case ERROR_DELETE_PENDING:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_PRIVILEGE_NOT_HELD:
      return ERROR_ACCESS_DENIED;
    case ERROR_NO_SYSTEM_RESOURCES:
    case ERROR_COMMITMENT_LIMIT:
    case ERROR_NOT_ENOUGH_QUOTA:
      return ERROR_NOT_ENOUGH_MEMORY;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
    case kDiskQuotaExceeded:
      return kWriteNotCompleted;
    case ERROR_DEV_NOT_EXIST:
    case ERROR_NO_MEDIA_IN_DRIVE:
      return kFirstDriveCode + static_cast<int>(ERROR_NOT_READY - kFirstDriveError);
    case ERROR_IO_DEVICE:
      return IsReadingOperation(operation) ? kReadFault : kWriteFault;
    default:
      return kGeneralFailure;
  }
}
