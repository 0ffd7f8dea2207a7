// Turning a failed file-port operation into the FileFailure the fatal error stop reports.
#pragma once

#include <optional>
#include <string_view>

#include "datafiles/DataFileNames.h"
#include "datafiles/FileOperations.h"
#include "datafiles/FilePort.h"

// The operation on `file` (none: the directory) failed with the system's `error`. `name`, when
// given, is the program's own file the operation was on (a temporary, a backup, the record).
[[noreturn]] void ThrowFileFailure(std::optional<DataFile> file, FileOperation operation,
                                   const SystemError& error, std::string_view name = {});
// Throws as above when `outcome` failed.
void Require(const FileOutcome& outcome, std::optional<DataFile> file, FileOperation operation,
             std::string_view name = {});
// The run refuses to touch `file` although no call failed: `reason` says why.
[[noreturn]] void ThrowRefusal(std::optional<DataFile> file, FileOperation operation, int code,
                               const char* reason);
