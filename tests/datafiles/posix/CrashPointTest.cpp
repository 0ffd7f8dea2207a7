// The process killed outright (SIGKILL, which nothing can catch or clean up after) just before
// each file operation in turn: of a run, of the rollback after a refused rename, and of the next
// run's recovery of a run killed halfway. Once the next run has looked, the set is wholly new if
// the killed run's record was whole and wholly old otherwise (old, too, once the record had
// rolled back), nothing of the killed runs is left, and a run after that succeeds.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "DataFileSets.h"
#include "ScriptedFileCalls.h"
#include "datafiles/DataFiles.h"
#include "datafiles/FileFailure.h"
#include "datafiles/FilePort.h"
#include "datafiles/StagedFileSet.h"
#include "support/ScratchDirectoryTest.h"

namespace {

constexpr const char* kRecord = ".lotto-setup-commit";
constexpr const char* kBackRecord = ".lotto-setup-rollback";

enum class Work {
  kRun,      // a whole run, CreateDataFiles
  kRecover,  // what a run does before it writes: finish records, check names, clear up
};

// The run, or the recovery a run makes before it writes, through the current file port.
void Perform(Work work) {
  PrepareRun(49, 6);
  if (work == Work::kRun) {
    CreateDataFiles(gLotterySettings);
  } else {
    const StagedFileSet set(CurrentFilePort(), DataFilesForRun(6));
  }
}

// Does `work` in the directory, recording its calls; `failAt` fails that call with EBUSY (a
// rename refused as over a mount point).
std::vector<ScriptedFileCalls::Call> Do(Work work, std::size_t failAt = 0) {
  ScriptedFileCalls calls;
  calls.failAt = failAt;
  calls.failErrno = EBUSY;
  try {
    Perform(work);
  } catch (const FileFailure&) {
  }
  return calls.calls;
}

// Does `work` in a child that kills itself just before its `killAt`th file operation; returns
// how the child ended.
int DoKilledBefore(Work work, std::size_t killAt, std::size_t failAt = 0) {
  const pid_t child = fork();
  if (child == 0) {
    ScriptedFileCalls calls;
    calls.failAt = failAt;
    calls.failErrno = EBUSY;
    calls.before = [&calls, killAt](const ScriptedFileCalls::Call&) {
      if (calls.calls.size() == killAt) raise(SIGKILL);
    };
    try {
      Perform(work);
    } catch (...) {
      _exit(3);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// Whether a child of DoKilledBefore ended by the SIGKILL it raised, and not otherwise.
::testing::AssertionResult KilledOutright(int status) {
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "status " << status;
}

// The 1-based number of the first call of `operation` on `name` after call `after`; 0 if none.
std::size_t CallNumber(const std::vector<ScriptedFileCalls::Call>& calls,
                       const std::string& operation, const std::string& name,
                       std::size_t after = 0) {
  for (std::size_t i = after; i < calls.size(); ++i) {
    if (calls[i].operation == operation && calls[i].name == name) return i + 1;
  }
  return 0;
}

std::string Describe(const std::vector<ScriptedFileCalls::Call>& calls, std::size_t number) {
  return calls[number - 1].operation + " " + calls[number - 1].name;
}

class CrashPointTest : public ScratchDirectoryTest {
 protected:
  // Hundreds of whole runs, each flushing every file; a killed process leaves what it wrote in
  // memory as on a disk.
  CrashPointTest() : ScratchDirectoryTest(InMemoryTemporaryDirectory()) {}

  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    fresh_ = ExpectedNewFiles(49, 6);
    next_ = ExpectedNewFiles(49, 6, kOtherSeed);
  }

  // The next run's recovery finds the set `expected`, leaves nothing, and a run after it
  // writes its own set.
  void ExpectRecoveredTo(const std::string& expected) {
    (void)Do(Work::kRecover);
    EXPECT_EQ(SetState(ReadAll(), OldFiles(), fresh_), expected);
    EXPECT_EQ(LeftoversIn(ReadAll()), std::vector<std::string>{});
    PrepareRun(49, 6, kOtherSeed);
    ASSERT_NO_THROW(CreateDataFiles(gLotterySettings));
    EXPECT_EQ(SetState(ReadAll(), OldFiles(), next_), "new");
    EXPECT_EQ(LeftoversIn(ReadAll()), std::vector<std::string>{});
  }

  static void StartOver() {
    Empty();
    WriteFiles(OldFiles());
    // A killed run's temporary too, so that its removal is a point as well.
    WriteFile(".lotto-setup-tmp.TICKET1.LOT.99", " 1  2");
  }

  FileContents fresh_;
  FileContents next_;
};

TEST_F(CrashPointTest, KilledAtEveryOperationOfARunTheNextFindsTheSetTheRecordSaid) {
  StartOver();
  const std::vector<ScriptedFileCalls::Call> run = Do(Work::kRun);
  const std::size_t recordWritten = CallNumber(run, "write", kRecord);
  ASSERT_NE(recordWritten, 0U);
  for (std::size_t killAt = 1; killAt <= run.size(); ++killAt) {
    SCOPED_TRACE("killed before " + Describe(run, killAt));
    StartOver();
    ASSERT_TRUE(KilledOutright(DoKilledBefore(Work::kRun, killAt)));
    // Every file is whole even before anyone looks: only the set may be mixed.
    for (const auto& [name, contents] : ReadAll()) {
      if (!OldFiles().contains(name)) continue;
      EXPECT_TRUE(contents == OldFiles().at(name) || contents == fresh_.at(name)) << name;
    }
    ExpectRecoveredTo(killAt > recordWritten ? "new" : "old");
    if (HasFailure()) return;
  }
}

TEST_F(CrashPointTest, KilledAtEveryOperationOfARollbackTheSetGoesTheWayTheRecordSaid) {
  StartOver();
  const std::vector<ScriptedFileCalls::Call> clean = Do(Work::kRun);
  // The rename of the fourth file refused.
  const std::size_t refused = CallNumber(clean, "rename", "DEFAULT.LOT");
  ASSERT_NE(refused, 0U);
  StartOver();
  const std::vector<ScriptedFileCalls::Call> failed = Do(Work::kRun, refused);
  ASSERT_EQ(SetState(ReadAll(), OldFiles(), fresh_), "old");
  EXPECT_EQ(LeftoversIn(ReadAll()), std::vector<std::string>{});
  const std::size_t turned = CallNumber(failed, "rename", kBackRecord, refused);
  ASSERT_NE(turned, 0U);
  for (std::size_t killAt = refused + 1; killAt <= failed.size(); ++killAt) {
    SCOPED_TRACE("killed before " + Describe(failed, killAt));
    StartOver();
    ASSERT_TRUE(KilledOutright(DoKilledBefore(Work::kRun, killAt, refused)));
    // Until the record is rolled back it says forward, and the next run rolls forward.
    ExpectRecoveredTo(killAt > turned ? "old" : "new");
    if (HasFailure()) return;
  }
}

TEST_F(CrashPointTest, KilledAtEveryOperationOfARecoveryTheNextRecoveryFinishesIt) {
  StartOver();
  const std::vector<ScriptedFileCalls::Call> run = Do(Work::kRun);
  const std::size_t halfway = CallNumber(run, "rename", "DEFAULT.LOT");
  ASSERT_NE(halfway, 0U);
  const auto stopHalfway = [&] {
    StartOver();
    ASSERT_TRUE(KilledOutright(DoKilledBefore(Work::kRun, halfway)));
    ASSERT_EQ(SetState(ReadAll(), OldFiles(), fresh_).substr(0, 5), "mixed");
  };
  stopHalfway();
  const std::vector<ScriptedFileCalls::Call> recovery = Do(Work::kRecover);
  for (std::size_t killAt = 1; killAt <= recovery.size(); ++killAt) {
    SCOPED_TRACE("recovery killed before " + Describe(recovery, killAt));
    stopHalfway();
    ASSERT_TRUE(KilledOutright(DoKilledBefore(Work::kRecover, killAt)));
    ExpectRecoveredTo("new");
    if (HasFailure()) return;
  }
}

}  // namespace
