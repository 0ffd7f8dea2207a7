// Builds the FileFailure of a failed operation: code from the error number, location from the
// file's and the operation's fixed numbers.
#include "datafiles/ThrowFileFailure.h"

#include "datafiles/FileFailure.h"
#include "datafiles/RuntimeErrorCode.h"

namespace {

// The directory's name is "."; a message reads better with words.
const char* PathInMessage(DataFile file) {
  return file == DataFile::kDirectory ? "the current directory" : DataFileName(file);
}

}  // namespace

void ThrowFileFailure(DataFile file, FileOperation operation, int errnum) {
  throw FileFailure(RuntimeErrorCode(errnum, operation), static_cast<std::uint16_t>(file),
                    static_cast<std::uint16_t>(operation), PathInMessage(file),
                    OperationWord(operation), errnum);
}

void ThrowRefusal(DataFile file, FileOperation operation, int code, const char* reason) {
  throw FileFailure(code, static_cast<std::uint16_t>(file), static_cast<std::uint16_t>(operation),
                    PathInMessage(file), OperationWord(operation), std::string_view(reason));
}
