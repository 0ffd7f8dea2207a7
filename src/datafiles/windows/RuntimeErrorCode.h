// The runtime error code (the exit status) a failed file operation reports on Windows, from the
// system's error number (GetLastError) and the operation that failed.
//
// Windows keeps the old system's numbers: 1-18 are its own error codes and pass through, and
// 19-31 are its drive-level errors in the order of the old device codes, reported as 150 and up.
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
#pragma once

#include "datafiles/FileOperations.h"

// `windowsError` is a DWORD as GetLastError gives it.
int RuntimeErrorCode(unsigned long windowsError, FileOperation operation);
