// The backups' names on a file system without hard links, where each old file is moved to its
// backup name at its turn: the name must be free then, for the move would replace what holds it.
// On a directory in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataFileSets.h"
#include "MemoryFilePort.h"
#include "datafiles/DataFiles.h"
#include "datafiles/FileFailure.h"

namespace {

TEST(BackupName, WithoutHardLinksANameHeldByAFileThatMayNotBeRemovedIsPassedOver) {
  MemoryFilePort port;
  port.linksSupported = false;
  for (const auto& [name, contents] : OldFiles()) port.entries[name].contents = contents;
  // Another user's file in a sticky directory under the run's first backup name for LOTTO.SET.
  const std::string taken = ".lotto-setup-old.LOTTO.SET." + std::to_string(port.processNumber);
  MemoryEntry planted;
  planted.contents = "ANOTHER USER'S";
  planted.owner = 2000;
  planted.replaceable = Replaceability::kAnotherUsers;
  port.entries[taken] = planted;

  PrepareRun(49, 6);
  try {
    CreateDataFiles(gLotterySettings);
  } catch (const FileFailure& failure) {
    FAIL() << failure.what() << " " << failure.aftermath;
  }
  FileContents files = port.Files();
  EXPECT_EQ(files.at(taken), "ANOTHER USER'S");
  EXPECT_EQ(port.entries.at(taken).owner, 2000U);
  files.erase(taken);
  EXPECT_EQ(files, ExpectedNewFiles(49, 6));
}

}  // namespace
