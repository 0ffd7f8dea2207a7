// Turning a failed file-layer operation into the FileFailure the fatal error stop reports.
#pragma once

#include "datafiles/DataFileNames.h"
#include "datafiles/FileOperations.h"

// The operation on `file` failed with the system error `errnum`.
[[noreturn]] void ThrowFileFailure(DataFile file, FileOperation operation, int errnum);
// The run refuses to touch `file` although no call failed: `reason` says why.
[[noreturn]] void ThrowRefusal(DataFile file, FileOperation operation, int code,
                               const char* reason);
