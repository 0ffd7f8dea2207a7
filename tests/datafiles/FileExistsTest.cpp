// FileExists on a directory in memory: what holds a file and what does not, a look that never
// fails, and why a name it cannot look at counts as a file: the old file is kept, and a commit
// that cannot finish puts it back.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "DataFileSets.h"
#include "MemoryFilePort.h"
#include "datafiles/DataFiles.h"
#include "datafiles/FileExists.h"
#include "datafiles/FileFailure.h"
#include "datafiles/LotterySettings.h"

namespace {

MemoryEntry Entry(NameInfo::Kind kind, FilePermissions permissions = 0644,
                  Replaceability replaceable = Replaceability::kYes) {
  MemoryEntry entry;
  entry.kind = kind;
  entry.contents = kind == NameInfo::Kind::kFile ? "OLD\r\n" : "";
  entry.permissions = permissions;
  entry.replaceable = replaceable;
  return entry;
}

std::unique_ptr<PortDirectory> OpenDirectory(MemoryFilePort& port) {
  std::unique_ptr<PortDirectory> directory;
  EXPECT_FALSE(port.OpenDirectory(directory).Failed());
  return directory;
}

TEST(FileExists, TellsAFileFromANameThatHoldsNone) {
  struct Row {
    const char* what;
    const char* name;
    std::optional<MemoryEntry> entry;
    bool exists;
  };
  const Row rows[] = {
      {"the empty name", "", std::nullopt, false},
      {"a name that holds nothing", "LOTTO.SET", std::nullopt, false},
      {"an ordinary file", "LOTTO.SET", Entry(NameInfo::Kind::kFile), true},
      {"a read-only file", "LOTTO.SET",
       Entry(NameInfo::Kind::kFile, 0444, Replaceability::kReadOnly), true},
      {"a file nobody may read or write", "LOTTO.SET",
       Entry(NameInfo::Kind::kFile, 0000, Replaceability::kReadOnly), true},
      {"a symbolic link, kept as it is", "LOTTO.SET", Entry(NameInfo::Kind::kLink, 0777), true},
      {"a directory", "LOTTO.SET", Entry(NameInfo::Kind::kDirectory, 0755), false},
      {"a device or a pipe", "LOTTO.SET", Entry(NameInfo::Kind::kOther), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MemoryFilePort port;
    if (row.entry) port.entries[row.name] = *row.entry;
    const std::unique_ptr<PortDirectory> directory = OpenDirectory(port);
    const std::map<std::string, std::string> files = port.Files();
    const std::size_t names = port.entries.size();
    EXPECT_EQ(FileExists(*directory, row.name), row.exists);
    EXPECT_EQ(port.Files(), files);
    EXPECT_EQ(port.entries.size(), names);
    // A look, never an open: nothing is read, whatever the file's permissions.
    for (const MemoryFilePort::Call& call : port.calls) {
      EXPECT_TRUE(call.operation == "open-directory" || call.operation == "look-up")
          << call.operation;
    }
  }
}

TEST(FileExists, TheEmptyNameIsNotEvenLookedAt) {
  MemoryFilePort port;
  const std::unique_ptr<PortDirectory> directory = OpenDirectory(port);
  const std::size_t calls = port.calls.size();
  EXPECT_FALSE(FileExists(*directory, ""));
  EXPECT_EQ(port.calls.size(), calls);
}

TEST(FileExists, ALookThatFailsIsAnAnswerAndCountsAsAFile) {
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present ? "a file there" : "nothing there");
    MemoryFilePort port;
    if (present) port.entries["LOTTO.SET"] = Entry(NameInfo::Kind::kFile);
    const std::unique_ptr<PortDirectory> directory = OpenDirectory(port);
    port.failAt = port.calls.size() + 1;
    bool exists = false;
    EXPECT_NO_THROW(exists = FileExists(*directory, "LOTTO.SET"));
    EXPECT_TRUE(exists);
    ASSERT_EQ(port.calls.size(), port.failAt);
    EXPECT_EQ(port.calls.back().operation, "look-up");
  }
}

// The look ReplaceFile has FileExists take of LOTTO.SET fails, and a later rename of the commit
// is refused: the old LOTTO.SET, already replaced by then, was kept all the same, and the
// rollback puts it back. Had the failed look counted as no file, the rollback would have removed
// the new LOTTO.SET and left none.
TEST(FileExists, AnOldFileItCouldNotLookAtIsKeptAndPutBackByARollback) {
  MemoryFilePort port;
  for (const auto& [name, contents] : OldFiles()) port.entries[name].contents = contents;
  bool listed = false;
  bool lookFailed = false;
  port.before = [&](const MemoryFilePort::Call& call) {
    // The set's own checks come before the listing; FileExists's look after it.
    if (call.operation == "list") listed = true;
    if (listed && !lookFailed && call.operation == "look-up" && call.name == "LOTTO.SET") {
      lookFailed = true;
      port.failAt = port.calls.size();
    }
    if (call.operation == "replace" && call.name == "LOTTO.LST") {
      port.entries.erase(".lotto-setup-tmp.LOTTO.LST.4711");
    }
  };
  PrepareRun(49, 6);
  const FileFailure failure = RunExpectingFailure();
  EXPECT_TRUE(lookFailed);
  EXPECT_EQ(failure.file, DataFile::kSetList);
  EXPECT_EQ(failure.operation, FileOperation::kRename);
  EXPECT_EQ(failure.aftermath, "the set is the old one");
  std::map<std::string, std::string> old;
  for (const auto& [name, contents] : OldFiles()) old[name] = contents;
  EXPECT_EQ(port.Files(), old);
}

}  // namespace
