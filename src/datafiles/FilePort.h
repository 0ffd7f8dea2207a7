// The file port: what a platform gives the file layer, in the program's own terms. StagedFileSet
// keeps every rule of writing the data files as one set (the checks before anything is written,
// the temporaries, everything put in place at the end, what is fatal); a platform opens the
// directory and does one plain thing at a time there. A failure comes back as the system's error
// number and its words; RuntimeErrorCode, the platform's as well, turns the number into the
// report's code. Each platform realises the port in its own folder (datafiles/posix/).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A failed operation as the system reported it.
struct SystemError {
  int number = 0;       // the system's own error number (errno on POSIX)
  std::string message;  // its words for it: "No space left on device"
};

// What an operation of the port came to: done, or the error that stopped it.
class [[nodiscard]] FileOutcome {
 public:
  FileOutcome() = default;
  // cppcheck-suppress noExplicitConstructor ; an error is returned as the outcome it makes
  FileOutcome(SystemError error) : error_(std::move(error)) {}  // NOLINT: implicit

  [[nodiscard]] bool Failed() const { return error_.has_value(); }
  [[nodiscard]] const SystemError& Error() const { return *error_; }

 private:
  std::optional<SystemError> error_;
};

// A file's own permission bits, as the platform has them (the mode's 0777 on POSIX), carried
// from an old data file to the new one that takes its place.
using FilePermissions = std::uint32_t;

// What a name in the directory stands for.
struct NameInfo {
  enum class Kind {
    kAbsent,     // nothing of that name
    kFile,       // an ordinary file
    kLink,       // a symbolic link, which is replaced, never followed
    kDirectory,  // a directory
    kOther,      // a device, a pipe, a socket, ...
  };
  Kind kind = Kind::kAbsent;
  // kFile: its owner may not write it, by the file's own permissions (not by trying, so that it
  // holds for a user who may write anything as well).
  bool readOnly = false;
  FilePermissions permissions = 0;  // kFile: what the new file in its place is given
};

// A new file, open for writing.
class PortFile {
 public:
  PortFile() = default;
  PortFile(const PortFile&) = delete;
  PortFile& operator=(const PortFile&) = delete;
  // Closes the file if it is still open; a failure cannot be reported here and goes unheard.
  virtual ~PortFile() = default;

  // Gives the file exactly `permissions`, which its creation let the process's mask cut down.
  virtual FileOutcome KeepPermissions(FilePermissions permissions) = 0;
  // Writes all of `bytes` behind what was written before.
  virtual FileOutcome Write(std::string_view bytes) = 0;
  // Makes everything written reach the disk. A file system that cannot do so for this file has
  // all the bytes all the same: that is no failure.
  virtual FileOutcome Flush() = 0;
  // Closes the file, which is closed afterwards whatever the outcome.
  virtual FileOutcome Close() = 0;
};

// The directory the data files are written into, open.
class PortDirectory {
 public:
  PortDirectory() = default;
  PortDirectory(const PortDirectory&) = delete;
  PortDirectory& operator=(const PortDirectory&) = delete;
  // Closes the directory, which lets its lock go; a failure goes unheard.
  virtual ~PortDirectory() = default;

  // Holds the directory against every other run that locks it, waiting while one holds it.
  virtual FileOutcome Lock() = 0;
  // Whether the file system the directory lies on takes no writing at all.
  virtual FileOutcome TestReadOnly(bool& readOnly) = 0;
  // Appends every name in the directory to `names`.
  virtual FileOutcome ListNames(std::vector<std::string>& names) = 0;
  // What `name` stands for; a name that is absent is no failure.
  virtual FileOutcome LookUp(const std::string& name, NameInfo& info) = 0;
  // Creates `name` as a new, empty ordinary file, never one that is there already, and opens it
  // for writing. It gets `permissions` (those of the file it is to replace; without, what any
  // new file gets) as far as the process's mask lets them.
  virtual FileOutcome CreateExclusive(const std::string& name,
                                      std::optional<FilePermissions> permissions,
                                      std::unique_ptr<PortFile>& file) = 0;
  // Puts the file `temporary` in the place of `name` in one step: whoever looks finds the old
  // file or the new one under `name`, never neither.
  virtual FileOutcome Replace(const std::string& temporary, const std::string& name) = 0;
  // Removes `name`; a name that is gone already counts as removed.
  virtual FileOutcome Remove(const std::string& name) = 0;
  // Makes the changes to the directory's names reach the disk; as for a file, a file system that
  // cannot do so is no failure.
  virtual FileOutcome Sync() = 0;
};

class FilePort {
 public:
  FilePort() = default;
  FilePort(const FilePort&) = delete;
  FilePort& operator=(const FilePort&) = delete;
  virtual ~FilePort() = default;

  // Opens the current directory, the one the data files go into.
  virtual FileOutcome OpenDirectory(std::unique_ptr<PortDirectory>& directory) = 0;
  // The number that tells this run's temporaries from those of another run at the same time:
  // the process's own.
  [[nodiscard]] virtual unsigned long ProcessNumber() = 0;
};

// The platform's file port.
[[nodiscard]] FilePort& PlatformFilePort();
// The port the data files are written through: the platform's unless a test installed another.
[[nodiscard]] FilePort& CurrentFilePort();
// Installs `port` (nullptr puts the platform's back) and returns the one it replaces.
FilePort* SetFilePort(FilePort* port);

// Removes `name` from the current directory for a signal or console-control handler that ends
// the run; a failure goes unheard. Async-signal-safe.
void RemoveNameForSignal(const char* name) noexcept;
