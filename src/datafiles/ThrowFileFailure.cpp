// The code of a failure from the system's error number, its location from the file and the
// operation.
#include "datafiles/ThrowFileFailure.h"

#include "datafiles/FileFailure.h"
#include "datafiles/RuntimeErrorCode.h"

void ThrowFileFailure(std::optional<DataFile> file, FileOperation operation,
                      const SystemError& error, std::string_view name) {
  throw FileFailure(RuntimeErrorCode(error.number, operation), file, operation, error.message,
                    name);
}

void Require(const FileOutcome& outcome, std::optional<DataFile> file, FileOperation operation,
             std::string_view name) {
  if (outcome.Failed()) ThrowFileFailure(file, operation, outcome.Error(), name);
}

void ThrowRefusal(std::optional<DataFile> file, FileOperation operation, int code,
                  const char* reason) {
  throw FileFailure(code, file, operation, reason);
}
