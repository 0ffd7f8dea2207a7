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

FileFailure::FileFailure(int code, std::uint16_t segment, std::uint16_t offset, std::string path,
                         std::string operation, int errnum)
    : std::runtime_error(Describe(
          operation, path, errnum == 0 ? std::string() : std::generic_category().message(errnum))),
      code(code),
      segment(segment),
      offset(offset),
      path(std::move(path)),
      operation(std::move(operation)),
      errnum(errnum) {}

FileFailure::FileFailure(int code, std::uint16_t segment, std::uint16_t offset, std::string path,
                         std::string operation, std::string_view reason)
    : std::runtime_error(Describe(operation, path, reason)),
      code(code),
      segment(segment),
      offset(offset),
      path(std::move(path)),
      operation(std::move(operation)),
      errnum(0) {}
