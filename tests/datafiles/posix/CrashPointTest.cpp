// The process killed outright (SIGKILL, which nothing can catch or clean up after) just before
// each file operation of a run in turn: every data file is still its complete old or complete
// new self, and the next run removes what the killed one left behind and succeeds.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "DataFileSets.h"
#include "ScriptedFileCalls.h"
#include "datafiles/DataFiles.h"
#include "support/ScratchDirectoryTest.h"

namespace {

class CrashPointTest : public ScratchDirectoryTest {};

// Runs CreateDataFiles in a child that kills itself just before its `killAt`th file operation;
// returns how the child ended.
int RunKilledBefore(std::size_t killAt) {
  const pid_t child = fork();
  if (child == 0) {
    ScriptedFileCalls files;
    files.before = [&files, killAt](const ScriptedFileCalls::Call&) {
      if (files.calls.size() == killAt) raise(SIGKILL);
    };
    PrepareRun(49, 6);
    try {
      CreateDataFiles();
    } catch (...) {
      _exit(3);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST_F(CrashPointTest, KilledAtEveryOperationLeavesWholeFilesAndTheNextRunSucceeds) {
  const FileContents old = OldFiles();
  const FileContents fresh = ExpectedNewFiles(49, 6);
  WriteFiles(old);
  std::size_t operations = 0;
  {
    ScriptedFileCalls recorder;
    PrepareRun(49, 6);
    CreateDataFiles();
    operations = recorder.calls.size();
  }
  ASSERT_GT(operations, 20U);

  for (std::size_t killAt = 1; killAt <= operations; ++killAt) {
    SCOPED_TRACE("killed before operation " + std::to_string(killAt));
    Empty();
    WriteFiles(old);
    const int status = RunKilledBefore(killAt);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    for (const auto& [name, contents] : ReadAll()) {
      if (LooksTemporary(name)) continue;  // the killed run could not clear up; the next one does
      ASSERT_TRUE(old.contains(name)) << "unexpected " << name;
      EXPECT_TRUE(contents == old.at(name) || contents == fresh.at(name)) << name << " is partial";
    }
    for (const auto& [name, contents] : old) EXPECT_TRUE(ReadAll().contains(name)) << name;

    PrepareRun(49, 6);
    ASSERT_NO_THROW(CreateDataFiles());
    EXPECT_EQ(ReadAll(), fresh);
  }
}

}  // namespace
