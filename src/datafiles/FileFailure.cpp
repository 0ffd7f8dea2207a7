// A failed file operation in words: "cannot write TICKET1.LOT: No space left on device"; the
// code of a failure from the system's error number, its location from the file and the operation.
#include "datafiles/FileFailure.h"

#include <utility>

#include "datafiles/RuntimeErrorCode.h"

namespace {

// The location of a failure that concerns the directory rather than a data file.
constexpr std::uint16_t kDirectoryNumber = 0;

std::string& DataDirectoryName() {
  static std::string name;
  return name;
}

std::string PathOf(std::optional<DataFile> file, std::string_view name) {
  if (!name.empty()) return std::string(name);
  if (file) return DataFileName(*file);
  const std::string& directory = DataDirectoryName();
  return directory.empty() ? "the current directory" : "the directory " + directory;
}

std::string Describe(FileOperation operation, const std::string& path, std::string_view reason) {
  std::string text = std::string("cannot ") + OperationWord(operation) + " " + path;
  if (!reason.empty()) {
    text += ": ";
    text += reason;
  }
  return text;
}

}  // namespace

FileFailure::FileFailure(int errorCode, std::optional<DataFile> failedFile,
                         FileOperation failedOperation, std::string_view reason,
                         std::string_view name)
    : std::runtime_error(Describe(failedOperation, PathOf(failedFile, name), reason)),
      code(errorCode),
      file(failedFile),
      operation(failedOperation),
      path(PathOf(failedFile, name)) {}

void NameDataDirectory(std::string shown) {
  DataDirectoryName() = std::move(shown);
}

std::uint16_t FileFailure::FileNumber() const {
  return file ? static_cast<std::uint16_t>(*file) : kDirectoryNumber;
}

std::uint16_t FileFailure::OperationNumber() const {
  return ::OperationNumber(operation);
}

void ThrowFileFailure(std::optional<DataFile> file, FileOperation operation,
                      const SystemError& error, std::string_view name) {
  throw FileFailure(RuntimeErrorCode(error.number, operation), file, operation, error.message,
                    name);
}

void Require(const FileResult& outcome, std::optional<DataFile> file, FileOperation operation,
             std::string_view name) {
  if (outcome.Failed()) ThrowFileFailure(file, operation, outcome.Error(), name);
}

void ThrowRefusal(std::optional<DataFile> file, FileOperation operation, int code,
                  const char* reason) {
  throw FileFailure(code, file, operation, reason);
}
