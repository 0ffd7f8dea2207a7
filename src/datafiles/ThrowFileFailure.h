// Turning a failed file-port operation into the FileFailure the fatal error stop reports.
#pragma once

#include <optional>

#include "datafiles/DataFileNames.h"
#include "datafiles/FileOperations.h"
#include "datafiles/FilePort.h"

// The operation on `file` (none: the directory) failed with the system's `error`.
[[noreturn]] void ThrowFileFailure(std::optional<DataFile> file, FileOperation operation,
                                   const SystemError& error);
// The run refuses to touch `file` although no call failed: `reason` says why.
[[noreturn]] void ThrowRefusal(std::optional<DataFile> file, FileOperation operation, int code,
                               const char* reason);
