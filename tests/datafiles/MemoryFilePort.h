// MemoryFilePort: a file port over a directory held in memory, for driving StagedFileSet,
// CommitJournal and the writers in-process on any platform. Every operation is recorded; the
// Nth can be failed with a scripted system error, and a hook runs before each, which may also
// copy the directory as a crash at that moment would leave it. Hard links share
// a file number, as on a disk, so renaming one name of a file over another does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datafiles/FilePort.h"

// One name in the directory.
struct MemoryEntry {
  NameInfo::Kind kind = NameInfo::Kind::kFile;
  std::string contents;  // kFile
  Replaceability replaceable = Replaceability::kYes;
  FilePermissions permissions = 0644;
  std::uint64_t owner = 1000;
  std::uint64_t group = 1000;
  // The file it names, shared by its hard links; 0: its own, numbered when first looked at.
  std::uint64_t file = 0;
};

using MemoryDirectoryEntries = std::map<std::string, MemoryEntry>;

class MemoryFilePort final : public FilePort {
 public:
  struct Call {
    // "open-directory", "lock", "lock-for-reading", "test-read-only", "list", "look-up",
    // "owner", "check-replaceable", "read", "create", "keep-attributes", "write", "flush",
    // "close", "identify", "link", "replace", "remove", "sync", "close-directory"
    std::string operation;
    std::string name;  // the name it concerns, "." for the directory itself
    std::optional<FilePermissions> permissions = std::nullopt;  // create, keep-attributes
    bool deferred = false;  // made while termination events were deferred
  };

  // Installs itself as the current port for as long as it lives.
  MemoryFilePort();
  ~MemoryFilePort() override;

  MemoryDirectoryEntries entries;
  bool readOnlyFileSystem = false;
  bool linksSupported = true;                    // false: a file system without hard links
  bool listable = true;                          // false: a directory the user may not list
  ReadingLock readingLock = ReadingLock::kHeld;  // what a look that changes nothing gets
  // The run's first unguessable number, fixed here; each further one is this plus a multiple of
  // 10^10.
  std::uint64_t processNumber = 4711;
  std::uint64_t user = 1000;         // the effective user
  std::vector<std::string> notices;  // what the file layer told the user

  std::vector<Call> calls;
  std::size_t failAt = 0;  // 1-based number of the call to fail; 0 fails none
  SystemError failure{1001, "a scripted failure"};
  std::function<void(const Call&)> before;
  int deferDepth = 0;

  // The ordinary files and their contents.
  [[nodiscard]] std::map<std::string, std::string> Files() const;

  FileResult OpenDirectory(std::unique_ptr<PortDirectory>& directory) override;
  [[nodiscard]] std::uint64_t RandomNumber() override {
    return processNumber + numbersDrawn_++ * 10'000'000'000ULL;
  }
  [[nodiscard]] std::string DirectoryPath() override { return "/memory"; }
  void Notice(std::string_view line) override { notices.emplace_back(line); }
  // How many names the file `entry` has.
  [[nodiscard]] std::uint64_t LinksOf(const MemoryEntry& entry) const;
  void DeferTermination() noexcept override { ++deferDepth; }
  void AllowTermination() noexcept override { --deferDepth; }

  // Records the call; true when it is the one to fail. Closing the directory cannot fail.
  bool Fails(Call call);
  // A number for a new file: above every number the directory holds, which may come from another
  // port (a directory copied as a crash left it).
  std::uint64_t NewFileNumber();
  // The number of the file `entry` names, given one now if it has none.
  std::uint64_t NumberOf(MemoryEntry& entry);

 private:
  FilePort* previous_;
  std::uint64_t lastFileNumber_ = 1'000'000;
  std::uint64_t numbersDrawn_ = 0;
};
