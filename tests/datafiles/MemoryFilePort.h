// MemoryFilePort: a file port over a directory held in memory, for driving StagedFileSet and the
// writers in-process on any platform. Every operation is recorded; the Nth can be failed with a
// scripted system error, and a hook runs before each.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/FilePort.h"

// One name in the directory.
struct MemoryEntry {
  NameInfo::Kind kind = NameInfo::Kind::kFile;
  std::string contents;  // kFile
  bool readOnly = false;
  FilePermissions permissions = 0644;
};

class MemoryFilePort final : public FilePort {
 public:
  struct Call {
    // "open-directory", "lock", "test-read-only", "list", "look-up", "create",
    // "keep-permissions", "write", "flush", "close", "replace", "remove", "sync",
    // "close-directory"
    std::string operation;
    std::string name;  // the name it concerns, "." for the directory itself
    std::optional<FilePermissions> permissions = std::nullopt;  // create, keep-permissions
  };

  // Installs itself as the current port for as long as it lives.
  MemoryFilePort();
  ~MemoryFilePort() override;

  std::map<std::string, MemoryEntry> entries;
  bool readOnlyFileSystem = false;
  unsigned long processNumber = 4711;

  std::vector<Call> calls;
  std::size_t failAt = 0;  // 1-based number of the call to fail; 0 fails none
  SystemError failure{1001, "a scripted failure"};
  std::function<void(const Call&)> before;

  // The ordinary files and their contents.
  [[nodiscard]] std::map<std::string, std::string> Files() const;

  FileOutcome OpenDirectory(std::unique_ptr<PortDirectory>& directory) override;
  [[nodiscard]] unsigned long ProcessNumber() override { return processNumber; }

  // Records the call; true when it is the one to fail. Closing the directory cannot fail.
  bool Fails(Call call);

 private:
  FilePort* previous_;
};
