// The directory in memory, its open directory and its new files.
#include "MemoryFilePort.h"

#include <algorithm>
#include <utility>

namespace {

// The directory's own errors have codes apart from the scripted failure's default 1001, so a test
// can tell a refusal by the directory from a call it failed itself.
const SystemError kNameTaken{1002, "the name is taken", true};
const SystemError kNoSuchName{1003, "no such file"};
const SystemError kNotPermitted{1004, "not permitted"};

// Holds the name, not the entry, and looks it up in the port at each call. Use it only while that
// name is still in the directory: after a rename or removal, operator[] would make a new, empty
// entry under the old name.
class MemoryFile final : public PortFile {
 public:
  MemoryFile(MemoryFilePort& port, std::string name) : port_(port), name_(std::move(name)) {}

  // Does not go through Fails, so it is absent from the recorded calls and does not shift the
  // numbers failAt counts by.
  FileResult KeepOwner(const FileAttributes& old) override {
    MemoryEntry& entry = port_.entries[name_];
    entry.owner = old.owner;
    entry.group = old.group;
    return {};
  }
  FileResult KeepPermissions(const FileAttributes& old) override {
    // The permissions go into the recorded call, and the check comes before the change, so a
    // failed call leaves the entry's old permissions.
    if (port_.Fails({"keep-attributes", name_, old.permissions})) return port_.failure;
    port_.entries[name_].permissions = old.permissions;
    return {};
  }
  FileResult Write(std::string_view bytes) override {
    if (port_.Fails({"write", name_})) return port_.failure;
    // Successive writes add up; a failed one adds no bytes.
    port_.entries[name_].contents.append(bytes);
    return {};
  }
  FileResult Flush() override {
    if (port_.Fails({"flush", name_})) return port_.failure;
    return {};
  }
  FileResult Close() override {
    if (port_.Fails({"close", name_})) return port_.failure;
    return {};
  }
  FileResult Identify(FileIdentity& identity) override {
    if (port_.Fails({"identify", name_})) return port_.failure;
    // The first number is the same here and in LookUp, so the identity taken from an open file
    // equals the one a later look at its name gives.
    identity = {1, port_.NumberOf(port_.entries[name_])};
    return {};
  }

 private:
  MemoryFilePort& port_;
  std::string name_;
};

class MemoryDirectory final : public PortDirectory {
 public:
  explicit MemoryDirectory(MemoryFilePort& port) : port_(port) {}
  // The result can be dropped because Fails never returns true for this operation, but the call is
  // still recorded and counted.
  ~MemoryDirectory() override { (void)port_.Fails({"close-directory", "."}); }

  FileResult Lock() override {
    if (port_.Fails({"lock", "."})) return port_.failure;
    return {};
  }
  FileResult LockForReading(ReadingLock& lock) override {
    if (port_.Fails({"lock-for-reading", "."})) return port_.failure;
    lock = port_.readingLock;
    return {};
  }
  FileResult TestReadOnly(bool& readOnly) override {
    if (port_.Fails({"test-read-only", "."})) return port_.failure;
    readOnly = port_.readOnlyFileSystem;
    return {};
  }
  FileResult ListNames(std::vector<std::string>& names, bool& listed) override {
    if (port_.Fails({"list", "."})) return port_.failure;
    listed = port_.listable;
    // A directory that may not be listed is a success with listed false, not an error; names stays
    // as the caller passed it.
    if (!listed) return {};
    for (const auto& [name, entry] : port_.entries) names.push_back(name);
    return {};
  }
  FileResult LookUp(const std::string& name, NameInfo& info) override {
    if (port_.Fails({"look-up", name})) return port_.failure;
    info = NameInfo{};
    const auto found = port_.entries.find(name);
    // A missing name is a success too: info has just been reset, so the caller sees a default
    // NameInfo and nothing from an earlier look.
    if (found == port_.entries.end()) return {};
    info.kind = found->second.kind;
    info.attributes = {found->second.permissions, found->second.owner, found->second.group};
    info.yours = found->second.owner == port_.user;
    // 022 is the write bit of group and others: 0644 gives false, 0666 gives true.
    info.othersMayWrite = (found->second.permissions & 022) != 0;
    info.links = port_.LinksOf(found->second);
    info.identity = {1, port_.NumberOf(found->second)};
    return {};
  }
  FileResult OwnerOf(const std::string& name, std::string& owner) override {
    if (port_.Fails({"owner", name})) return port_.failure;
    const auto found = port_.entries.find(name);
    if (found == port_.entries.end()) return kNoSuchName;
    owner = "user " + std::to_string(found->second.owner);
    return {};
  }
  FileResult CheckReplaceable(const std::string& name, Replaceability& verdict) override {
    if (port_.Fails({"check-replaceable", name})) return port_.failure;
    const auto found = port_.entries.find(name);
    verdict = found == port_.entries.end() ? Replaceability::kYes : found->second.replaceable;
    return {};
  }
  FileResult ReadContents(const std::string& name, const NameInfo& expected, std::size_t limit,
                          std::string& contents) override {
    // Cleared before anything can fail, so no failure leaves bytes of an earlier read.
    contents.clear();
    if (port_.Fails({"read", name})) return port_.failure;
    const auto found = port_.entries.find(name);
    if (found == port_.entries.end()) return kNoSuchName;
    // Nothing but the very file looked at is read.
    if (found->second.kind != expected.kind || NameInfo::Kind::kFile != found->second.kind ||
        port_.NumberOf(found->second) != expected.identity.inode) {
      return kNotPermitted;
    }
    // One byte more than the limit lets the caller tell a file that is too long from one that just
    // fits: with a limit of 10, a 25-byte file gives 11 bytes and a 10-byte file gives 10.
    contents = found->second.contents.substr(0, limit + 1);
    return {};
  }
  FileResult CreateExclusive(const std::string& name, std::optional<FilePermissions> permissions,
                             std::unique_ptr<PortFile>& file) override {
    if (port_.Fails({"create", name, permissions})) return port_.failure;
    if (port_.entries.contains(name)) return kNameTaken;
    MemoryEntry entry;
    entry.permissions = permissions.value_or(0666);
    entry.owner = port_.user;
    entry.group = port_.user;
    port_.entries[name] = entry;
    file = std::make_unique<MemoryFile>(port_, name);
    return {};
  }
  FileResult Link(const std::string& name, const std::string& linkName, bool& linked) override {
    if (port_.Fails({"link", linkName})) return port_.failure;
    linked = false;
    if (!port_.linksSupported) return {};
    const auto found = port_.entries.find(name);
    if (found == port_.entries.end()) return kNoSuchName;
    if (port_.entries.contains(linkName)) return kNameTaken;
    // The number must be given before the entry is copied. Two copies still at 0 would each get a
    // number of their own and no longer count as one file.
    if (found->second.file == 0) found->second.file = port_.NewFileNumber();
    port_.entries[linkName] = found->second;
    linked = true;
    return {};
  }
  FileResult Replace(const std::string& from, const std::string& to) override {
    // Recorded under the target's name, so a test picks out a rename by the file it puts in place,
    // not by the temporary or backup it comes from.
    if (port_.Fails({"replace", to})) return port_.failure;
    const auto found = port_.entries.find(from);
    if (found == port_.entries.end()) return kNoSuchName;
    if (BlocksRemoval(found->second.replaceable)) return kNotPermitted;
    const auto target = port_.entries.find(to);
    if (target != port_.entries.end()) {
      if (BlocksRemoval(target->second.replaceable)) return kNotPermitted;
      // Two names of one file: nothing changes.
      if (found->second.file != 0 && found->second.file == target->second.file) return {};
    }
    // Taken out before the erase, which destroys the entry found points to. The file number moves
    // along, so the file keeps its identity under the new name.
    MemoryEntry moved = std::move(found->second);
    port_.entries.erase(found);
    port_.entries[to] = std::move(moved);
    return {};
  }
  FileResult Remove(const std::string& name) override {
    if (port_.Fails({"remove", name})) return port_.failure;
    const auto found = port_.entries.find(name);
    // Removing a name that is not there succeeds.
    if (found == port_.entries.end()) return {};
    if (BlocksRemoval(found->second.replaceable)) return kNotPermitted;
    port_.entries.erase(found);
    return {};
  }
  FileResult Sync() override {
    if (port_.Fails({"sync", "."})) return port_.failure;
    return {};
  }

 private:
  MemoryFilePort& port_;
};

}  // namespace

// Keeps the port that was current so the destructor can put it back. Nested ports must therefore
// end in the reverse order of their making.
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

FileResult MemoryFilePort::OpenDirectory(std::unique_ptr<PortDirectory>& directory) {
  if (Fails({"open-directory", "."})) return failure;
  directory = std::make_unique<MemoryDirectory>(*this);
  return {};
}

// The order matters: the call is recorded, then the hook runs, then failAt is compared. A hook can
// thus fail the very call it is looking at: at the third call it sets failAt to calls.size(),
// which is 3, and the comparison holds. With failAt 0 nothing fails, as the size is at least 1 by
// then.
bool MemoryFilePort::Fails(Call call) {
  call.deferred = deferDepth > 0;
  calls.push_back(std::move(call));
  if (before) before(calls.back());
  return calls.size() == failAt && calls.back().operation != "close-directory";
}

std::uint64_t MemoryFilePort::NewFileNumber() {
  // Entries copied from another port may carry higher numbers than this one has given. With the
  // last number at 1000000 and a copied entry at 9000005, the new file gets 9000006. The last
  // number never goes down, so a removed file's number is not given again.
  for (const auto& [name, entry] : entries) lastFileNumber_ = std::max(lastFileNumber_, entry.file);
  return ++lastFileNumber_;
}

// Writes the number into the entry, so pass the one in the map; a number given to a copy would be
// lost.
std::uint64_t MemoryFilePort::NumberOf(MemoryEntry& entry) {
  if (entry.file == 0) entry.file = NewFileNumber();
  return entry.file;
}

std::uint64_t MemoryFilePort::LinksOf(const MemoryEntry& entry) const {
  // An unnumbered file has one name, since Link numbers a file before it copies the entry. Without
  // this line, all entries still at 0 would count as links of each other.
  if (entry.file == 0) return 1;
  return static_cast<std::uint64_t>(
      std::count_if(entries.begin(), entries.end(),
                    [&](const auto& named) { return named.second.file == entry.file; }));
}
