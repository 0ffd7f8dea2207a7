// The mapping of Windows error numbers to the runtime error codes of the lottery program's
// family.
#include "datafiles/windows/RuntimeErrorCode.h"

#include <windows.h>

namespace {

// The old system's own error numbers end below the first drive-level one.
constexpr unsigned long kFirstDriveError = ERROR_WRITE_PROTECT;
constexpr unsigned long kLastDriveError = ERROR_GEN_FAILURE;
// ERROR_WRITE_PROTECT is device error 0, reported as 150.
constexpr int kFirstDriveCode = 150;
constexpr int kWriteNotCompleted = 101;
constexpr int kWriteFault = 160;
constexpr int kReadFault = 161;
constexpr int kGeneralFailure = 162;
// ERROR_DISK_QUOTA_EXCEEDED, which mingw-w64's headers lack.
constexpr unsigned long kDiskQuotaExceeded = 1295;

}  // namespace

int RuntimeErrorCode(unsigned long windowsError, FileOperation operation) {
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
