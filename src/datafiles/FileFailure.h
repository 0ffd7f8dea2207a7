// FileFailure: a failed file operation, carried from the file layer to the fatal error stop.
// It holds everything the stop reports: the runtime error code, the location of the failing
// check, and for the user's sake the file, the operation and the system's reason.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct FileFailure : std::runtime_error {
  FileFailure(int errorCode, std::uint16_t atSegment, std::uint16_t atOffset, std::string fileName,
              std::string operationName, int errorNumber);
  // For a refusal that no failed call caused (a read-only data file, say): errnum is 0 and
  // `reason` says why.
  FileFailure(int errorCode, std::uint16_t atSegment, std::uint16_t atOffset, std::string fileName,
              std::string operationName, std::string_view reason);

  int code;               // runtime error code, 1..255 (the process's exit status)
  std::uint16_t segment;  // which data file (stable for a build)
  std::uint16_t offset;   // which operation on it (stable for a build)
  std::string path;       // the data file's name
  std::string operation;  // "create", "write", "flush", "rename", ...
  int errnum;             // errno of the failed call, 0 when there was none
};
