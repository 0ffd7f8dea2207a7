// A failed file operation in words: "cannot write TICKET1.LOT: No space left on device".
#include "datafiles/FileFailure.h"

#include <system_error>
#include <utility>

namespace {

std::string Describe(const std::string& operation, const std::string& path,
                     std::string_view reason) {
  std::string text = "cannot " + operation + " " + path;
  if (!reason.empty()) {
    text += ": ";
    text += reason;
  }
  return text;
}

}  // namespace

FileFailure::FileFailure(int errorCode, std::uint16_t atSegment, std::uint16_t atOffset,
                         std::string fileName, std::string operationName, int errorNumber)
    : std::runtime_error(Describe(
          operationName, fileName,
          errorNumber == 0 ? std::string() : std::generic_category().message(errorNumber))),
      code(errorCode),
      segment(atSegment),
      offset(atOffset),
      path(std::move(fileName)),
      operation(std::move(operationName)),
      errnum(errorNumber) {}

FileFailure::FileFailure(int errorCode, std::uint16_t atSegment, std::uint16_t atOffset,
                         std::string fileName, std::string operationName, std::string_view reason)
    : std::runtime_error(Describe(operationName, fileName, reason)),
      code(errorCode),
      segment(atSegment),
      offset(atOffset),
      path(std::move(fileName)),
      operation(std::move(operationName)),
      errnum(0) {}
