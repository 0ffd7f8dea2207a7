// FileFailure: a failed file operation, carried from the file layer to the fatal error stop,
// and the throwing of one from a failed file-port operation. It holds everything the stop
// reports: the runtime error code, the data file (or the directory) and the operation that make
// up the location of the failing check, and for the user's sake the system's reason.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "datafiles/DataFileNames.h"
#include "datafiles/FileOperations.h"
#include "datafiles/FilePort.h"

struct FileFailure : std::runtime_error {
  // `reason` is the system's words for a failed call, or why the run refuses although no call
  // failed (a read-only data file, say); an empty one says nothing more. `name` is the file the
  // failed operation was on when it is one of the program's own (a temporary, a backup, the
  // commit record) rather than the data file or the directory itself.
  FileFailure(int errorCode, std::optional<DataFile> failedFile, FileOperation failedOperation,
              std::string_view reason, std::string_view name = {});

  // The location the report shows: the data file's number (0 for the directory) and the
  // operation's.
  [[nodiscard]] std::uint16_t FileNumber() const;
  [[nodiscard]] std::uint16_t OperationNumber() const;

  int code;                      // runtime error code, 1..255 (the process's exit status)
  std::optional<DataFile> file;  // the data file it concerns; none: the directory that holds them
  FileOperation operation;       // what was done to it
  // The name of the file the operation was on, or the directory's (see NameDataDirectory).
  std::string path;
  // What the failure leaves of the set, where a commit or a recovery was under way: "the set is
  // the old one", or what to do to finish it. Empty where nothing had been touched.
  std::string aftermath;
};

// The operation on `file` (none: the directory) failed with the system's `error`. `name`, when
// given, is the program's own file the operation was on (a temporary, a backup, the commit record).
[[noreturn]] void ThrowFileFailure(std::optional<DataFile> file, FileOperation operation,
                                   const SystemError& error, std::string_view name = {});
// Throws as above when `outcome` failed.
void Require(const FileResult& outcome, std::optional<DataFile> file, FileOperation operation,
             std::string_view name = {});
// The run refuses to touch `file` although no call failed: `reason` says why.
[[noreturn]] void ThrowRefusal(std::optional<DataFile> file, FileOperation operation, int code,
                               const char* reason);
// How failures on the directory name it: "the current directory" unless the run was told where
// the files go (-C), in which case the directory as the user gave it, shown as `shown`.
void NameDataDirectory(std::string shown);
