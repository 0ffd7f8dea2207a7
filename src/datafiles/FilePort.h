// The file port: what a platform gives the file layer, in the program's own terms. StagedFileSet
// and CommitJournal keep every rule of writing the data files as one set (the checks before
// anything is written, the temporaries, the commit record, the backups, everything put in place
// together or nothing, what is fatal); a platform opens the directory and does one plain thing
// at a time there, and answers questions about a name with a verdict rather than with its own
// notions (modes, owners, flags, devices). A failure comes back as the system's error number and
// its words; RuntimeErrorCode, the platform's as well, turns the number into the report's code.
// Each platform realises the port in its own folder (datafiles/posix/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "datafiles/FileIdentity.h"

// A failed operation as the system reported it.
struct SystemError {
  int number = 0;       // the system's own error number (errno on POSIX)
  std::string message;  // its words for it: "No space left on device"
  // An exclusive creation or a link found the new name taken already: another name may do.
  bool nameTaken = false;
};

// What an operation of the port came to: done, or the error that stopped it.
class [[nodiscard]] FileResult {
 public:
  FileResult() = default;
  // cppcheck-suppress noExplicitConstructor ; an error is returned as the outcome it makes
  FileResult(SystemError error) : error_(std::move(error)) {}  // NOLINT: implicit

  [[nodiscard]] bool Failed() const { return error_.has_value(); }
  [[nodiscard]] const SystemError& Error() const { return *error_; }

 private:
  std::optional<SystemError> error_;
};

// A file's own permission bits, as the platform has them (the mode's 0777 on POSIX), carried
// from an old data file to the new one that takes its place.
using FilePermissions = std::uint32_t;

// What a new file takes over from the old one it replaces, in the platform's own terms and
// carried unread: its permission bits, and its owner and group, which only a user who may give
// files away can pass on.
struct FileAttributes {
  FilePermissions permissions = 0;
  std::uint64_t owner = 0;
  std::uint64_t group = 0;
  // Whether the owner and group go over at all: only to the old file's own replacement, an
  // ordinary file with one name; a file with a hard link elsewhere may be a link another user
  // made to a file of theirs, and the new file is then the user's own.
  bool ownerKept = true;
};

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
  FileAttributes attributes;  // kFile: what the new file in its place is given; kLink: its owner
  // kFile or kLink: the effective user's own. Another user may plant anything in a directory
  // both may write, and root most of all must not act on what was planted; the file layer tells
  // from these which names a run of this user's could have made.
  bool yours = false;
  bool othersMayWrite = false;  // kFile: a group or any user besides the owner may write it
  std::uint64_t links = 1;      // kFile or kLink: how many names the file has
  FileIdentity identity;        // kFile or kLink: which file it is
};

// Whether the user may put another file in the place of a name (or remove it), and if not, why,
// as far as the platform can tell without trying.
enum class Replaceability {
  kYes,
  // The user may not write the file; for a user who may write anything, one that nobody is given
  // the right to write (made read-only on purpose).
  kReadOnly,
  kAnotherUsers,  // another user's, in a directory that lets only a file's owner replace it
  kImmutable,     // marked immutable: nobody may change, rename or remove it
  kAppendOnly,    // marked append-only: it may only grow, never be replaced or removed
  kMountPoint,    // something is mounted on it
};

// True for a verdict that keeps the user from removing the name as well; a read-only file may be
// removed all the same.
[[nodiscard]] constexpr bool BlocksRemoval(Replaceability verdict) {
  return verdict != Replaceability::kYes && verdict != Replaceability::kReadOnly;
}

// How a look at the directory that changes nothing (a check) stands against the runs that may
// write it while it reads.
enum class ReadingLock {
  kHeld,         // no run changes the directory until it is closed
  kWaited,       // no run held it when the look began, but one may start meanwhile: the platform's
                 // lock cannot be shared without making a file for it
  kUnavailable,  // the directory cannot be locked here (it may be searched but not read, or its
                 // file system refuses a lock on a directory): runs may change it meanwhile
};

// A new file, open for writing.
class PortFile {
 public:
  PortFile() = default;
  PortFile(const PortFile&) = delete;
  PortFile& operator=(const PortFile&) = delete;
  // Closes the file if it is still open; a failure cannot be reported here and goes unheard.
  virtual ~PortFile() = default;

  // Gives the file the owner and group of `old`, where the user may give files away. A file
  // system that has no owners is no failure.
  virtual FileResult KeepOwner(const FileAttributes& old) = 0;
  // Gives the file exactly the permissions of `old` (which its creation let the process's mask
  // cut down). A file system that has no permissions is no failure.
  virtual FileResult KeepPermissions(const FileAttributes& old) = 0;
  // Writes all of `bytes` behind what was written before.
  virtual FileResult Write(std::string_view bytes) = 0;
  // Makes everything written reach the disk. A file system that cannot do so for this file has
  // all the bytes all the same: that is no failure.
  virtual FileResult Flush() = 0;
  // Closes the file, which is closed afterwards whatever the outcome.
  virtual FileResult Close() = 0;
  // Which file it is, as LookUp names it (while it is open).
  virtual FileResult Identify(FileIdentity& identity) = 0;
};

// The directory the data files are written into, open.
class PortDirectory {
 public:
  PortDirectory() = default;
  PortDirectory(const PortDirectory&) = delete;
  PortDirectory& operator=(const PortDirectory&) = delete;
  // Closes the directory, which lets its lock go; a failure goes unheard.
  virtual ~PortDirectory() = default;

  // Holds the directory against every other run that locks it, whoever runs it, waiting while
  // one holds it (with a notice after a second), until the directory is closed; nothing of the
  // lock stays behind then, whatever ends the run. A file system that offers no lock is no
  // failure: the run goes on without one. Where the platform needs a lock file and finds one
  // that it may not use, the lock is refused as not permitted.
  virtual FileResult Lock() = 0;
  // Holds the directory for a look that reads it and changes nothing: every run that locks it
  // waits until the directory is closed, while other such looks share it, and nothing is made
  // for it. A run that holds the directory is waited for first (with the same notice after a
  // second, a termination signal ending the wait). Where the lock cannot be had, `lock` says so and
  // that is no failure.
  virtual FileResult LockForReading(ReadingLock& lock) = 0;
  // Whether the file system the directory lies on takes no writing at all.
  virtual FileResult TestReadOnly(bool& readOnly) = 0;
  // Appends every name in the directory to `names`. A directory the user may reach names in but
  // not list (written and searched, not read) is no failure: `listed` is false, and nothing is
  // appended.
  virtual FileResult ListNames(std::vector<std::string>& names, bool& listed) = 0;
  // What `name` stands for; a name that is absent is no failure.
  virtual FileResult LookUp(const std::string& name, NameInfo& info) = 0;
  // The user who owns `name` (not followed), as the system names users ("alice"), or as it
  // numbers them where it knows no name.
  virtual FileResult OwnerOf(const std::string& name, std::string& owner) = 0;
  // Whether the user may replace or remove `name`, a file or a symbolic link, and why not.
  virtual FileResult CheckReplaceable(const std::string& name, Replaceability& verdict) = 0;
  // Reads what `name` holds into `contents`: an ordinary file's bytes, a symbolic link's target;
  // of a longer one, the first `limit` + 1 bytes, so that the caller sees it is too long.
  // `expected` is what a LookUp found under the name, and nothing but that very file (by its
  // identity) is read: should the name hold anything else now (a pipe or a device put there
  // since, above all), it is not even opened, and the read is refused as not permitted. Where the
  // user may (the file's owner, or root), the file's access time stays as it was.
  virtual FileResult ReadContents(const std::string& name, const NameInfo& expected,
                                  std::size_t limit, std::string& contents) = 0;
  // Creates `name` as a new, empty ordinary file, never one that is there already (the failure
  // then says the name is taken), and opens it for writing. It gets `permissions` (those of the
  // file it is to replace; without, what any new file gets) as far as the process's mask lets
  // them.
  virtual FileResult CreateExclusive(const std::string& name,
                                     std::optional<FilePermissions> permissions,
                                     std::unique_ptr<PortFile>& file) = 0;
  // Gives the file (or symbolic link) `name` the hard link `linkName`, a new name that is not
  // taken, for the same file. A file system that has no hard links is no failure: `linked` is
  // false, and nothing is done.
  virtual FileResult Link(const std::string& name, const std::string& linkName, bool& linked) = 0;
  // Puts the file `from` in the place of `to` in one step: whoever looks finds what `to` was or
  // the file `from` under `to`, never neither, and `from` is gone. Where the two are names of one
  // file, it may do nothing at all.
  virtual FileResult Replace(const std::string& from, const std::string& to) = 0;
  // Removes `name`; a name that is gone already counts as removed.
  virtual FileResult Remove(const std::string& name) = 0;
  // Makes every change to the directory's names so far reach the disk, before it returns; as for
  // a file, a file system that cannot do so is no failure. A directory the user may not list is
  // flushed some other way (its whole file system, say).
  virtual FileResult Sync() = 0;
};

class FilePort {
 public:
  FilePort() = default;
  FilePort(const FilePort&) = delete;
  FilePort& operator=(const FilePort&) = delete;
  virtual ~FilePort() = default;

  // Opens the current directory, the one the data files go into.
  virtual FileResult OpenDirectory(std::unique_ptr<PortDirectory>& directory) = 0;
  // A number that tells a run's temporaries and backups from those of any other run, drawn anew
  // from the system's random source at each call, so that nobody can take the names in advance,
  // not even from the names the run has used already.
  [[nodiscard]] virtual std::uint64_t RandomNumber() = 0;
  // The directory's path, for messages that tell the user where to run again.
  [[nodiscard]] virtual std::string DirectoryPath() = 0;
  // Tells the user `line` (on standard error), for what a run skips or waits for.
  virtual void Notice(std::string_view line) = 0;
  // Defers every event that would end the process (a signal, a console-control event) from
  // now until AllowTermination: one that comes meanwhile takes its effect then. The program's own
  // faults are not deferred.
  virtual void DeferTermination() noexcept = 0;
  virtual void AllowTermination() noexcept = 0;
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
// Lets the directory's lock go, with whatever holds it, for a handler that ends the run while a
// directory is locked. Async-signal-safe.
void ReleaseLockForSignal() noexcept;
