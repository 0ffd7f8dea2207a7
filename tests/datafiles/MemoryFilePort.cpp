// The directory in memory, its open directory and its new files.
#include "MemoryFilePort.h"

#include <utility>

namespace {

class MemoryFile final : public PortFile {
 public:
  MemoryFile(MemoryFilePort& port, std::string name) : port_(port), name_(std::move(name)) {}

  FileOutcome KeepPermissions(FilePermissions permissions) override {
    if (port_.Fails({"keep-permissions", name_, permissions})) return port_.failure;
    port_.entries[name_].permissions = permissions;
    return {};
  }
  FileOutcome Write(std::string_view bytes) override {
    if (port_.Fails({"write", name_})) return port_.failure;
    port_.entries[name_].contents.append(bytes);
    return {};
  }
  FileOutcome Flush() override {
    if (port_.Fails({"flush", name_})) return port_.failure;
    return {};
  }
  FileOutcome Close() override {
    if (port_.Fails({"close", name_})) return port_.failure;
    return {};
  }

 private:
  MemoryFilePort& port_;
  std::string name_;
};

class MemoryDirectory final : public PortDirectory {
 public:
  explicit MemoryDirectory(MemoryFilePort& port) : port_(port) {}
  ~MemoryDirectory() override { (void)port_.Fails({"close-directory", "."}); }

  FileOutcome Lock() override {
    if (port_.Fails({"lock", "."})) return port_.failure;
    return {};
  }
  FileOutcome TestReadOnly(bool& readOnly) override {
    if (port_.Fails({"test-read-only", "."})) return port_.failure;
    readOnly = port_.readOnlyFileSystem;
    return {};
  }
  FileOutcome ListNames(std::vector<std::string>& names) override {
    if (port_.Fails({"list", "."})) return port_.failure;
    for (const auto& [name, entry] : port_.entries) names.push_back(name);
    return {};
  }
  FileOutcome LookUp(const std::string& name, NameInfo& info) override {
    if (port_.Fails({"look-up", name})) return port_.failure;
    info = NameInfo{};
    const auto found = port_.entries.find(name);
    if (found == port_.entries.end()) return {};
    info.kind = found->second.kind;
    info.readOnly = found->second.readOnly;
    info.permissions = found->second.permissions;
    return {};
  }
  FileOutcome CreateExclusive(const std::string& name, std::optional<FilePermissions> permissions,
                              std::unique_ptr<PortFile>& file) override {
    if (port_.Fails({"create", name, permissions})) return port_.failure;
    if (port_.entries.contains(name)) return SystemError{1002, "the name is taken"};
    port_.entries[name] = MemoryEntry{NameInfo::Kind::kFile, "", false, permissions.value_or(0666)};
    file = std::make_unique<MemoryFile>(port_, name);
    return {};
  }
  FileOutcome Replace(const std::string& temporary, const std::string& name) override {
    if (port_.Fails({"replace", name})) return port_.failure;
    const auto found = port_.entries.find(temporary);
    if (found == port_.entries.end()) return SystemError{1003, "no such temporary"};
    MemoryEntry moved = std::move(found->second);
    port_.entries.erase(found);
    port_.entries[name] = std::move(moved);
    return {};
  }
  FileOutcome Remove(const std::string& name) override {
    if (port_.Fails({"remove", name})) return port_.failure;
    port_.entries.erase(name);
    return {};
  }
  FileOutcome Sync() override {
    if (port_.Fails({"sync", "."})) return port_.failure;
    return {};
  }

 private:
  MemoryFilePort& port_;
};

}  // namespace

MemoryFilePort::MemoryFilePort() : previous_(SetFilePort(this)) {}

MemoryFilePort::~MemoryFilePort() {
  SetFilePort(previous_);
}

std::map<std::string, std::string> MemoryFilePort::Files() const {
  std::map<std::string, std::string> files;
  for (const auto& [name, entry] : entries) {
    if (entry.kind == NameInfo::Kind::kFile) files[name] = entry.contents;
  }
  return files;
}

FileOutcome MemoryFilePort::OpenDirectory(std::unique_ptr<PortDirectory>& directory) {
  if (Fails({"open-directory", "."})) return failure;
  directory = std::make_unique<MemoryDirectory>(*this);
  return {};
}

bool MemoryFilePort::Fails(Call call) {
  calls.push_back(std::move(call));
  if (before) before(calls.back());
  return calls.size() == failAt && calls.back().operation != "close-directory";
}
