// Every file operation of a run failed in turn, with each error a disk can give: the run reports
// the right code, and every data file is afterwards exactly its old or its new self, never
// partial or missing, with no temporary left behind.
#include <cerrno>
#include <cstring>

#include "DataFileSets.h"
#include "support/ScratchDirectoryTest.h"
#include "ScriptedFileSystem.h"
#include "datafiles/DataFiles.h"
#include "datafiles/FileFailure.h"

namespace {

struct Fault {
  int errnum;
  int codeWhenWriting;
  int codeWhenReading;
};

void PrintTo(const Fault& fault, std::ostream* out) {
  *out << std::strerror(fault.errnum);
}

class FaultInjectionTest : public ScratchDirectoryTest,
                           public ::testing::WithParamInterface<Fault> {
 protected:
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    newFiles_ = ExpectedNewFiles(49, 6);
    // The operations of one clean run over an old set, which is what every faulty run repeats.
    WriteFiles(OldFiles());
    ScriptedFileSystem recorder;
    PrepareRun(49, 6);
    CreateDataFiles();
    cleanRun_ = recorder.calls;
    ASSERT_EQ(ReadAll(), newFiles_);
  }

  // Each file is whole, old or new; until the first rename every one is still old.
  void ExpectOnlyWholeFiles(bool renamesBegan) {
    const FileContents old = OldFiles();
    const FileContents found = ReadAll();
    for (const auto& [name, contents] : found) {
      EXPECT_FALSE(LooksTemporary(name)) << name << " left behind";
    }
    for (const auto& [name, oldContents] : old) {
      const auto file = found.find(name);
      ASSERT_NE(file, found.end()) << name << " is missing";
      if (renamesBegan) {
        EXPECT_TRUE(file->second == oldContents || file->second == newFiles_.at(name)) << name;
      } else {
        EXPECT_EQ(file->second, oldContents) << name;
      }
    }
    EXPECT_EQ(found.size(), old.size());
  }

  FileContents newFiles_;
  std::vector<ScriptedFileSystem::Call> cleanRun_;
};

TEST_P(FaultInjectionTest, EveryOperationFailedInTurnLeavesOnlyWholeFiles) {
  const Fault fault = GetParam();
  bool renamesBegan = false;
  for (std::size_t failAt = 1; failAt <= cleanRun_.size(); ++failAt) {
    const ScriptedFileSystem::Call& failing = cleanRun_[failAt - 1];
    renamesBegan = renamesBegan || failing.operation == "rename";
    SCOPED_TRACE("operation " + std::to_string(failAt) + ": " + failing.operation + " " +
                 failing.name);
    Empty();
    WriteFiles(OldFiles());
    ScriptedFileSystem faulty;
    faulty.failAt = failAt;
    faulty.failErrno = fault.errnum;
    PrepareRun(49, 6);

    if (failing.operation == "close-directory") {
      // Closing the directory only lets the lock go: everything is in place by then.
      EXPECT_NO_THROW(CreateDataFiles());
      EXPECT_EQ(ReadAll(), newFiles_);
      continue;
    }
    try {
      CreateDataFiles();
      ADD_FAILURE() << "the run did not fail";
    } catch (const FileFailure& failure) {
      EXPECT_EQ(failure.code,
                IsReadingCall(failing.operation) ? fault.codeWhenReading : fault.codeWhenWriting);
      EXPECT_EQ(failure.errnum, fault.errnum);
      EXPECT_NE(std::string(failure.what()).find(std::strerror(fault.errnum)), std::string::npos)
          << failure.what();
    }
    ASSERT_EQ(faulty.calls.at(failAt - 1).operation, failing.operation) << "the run changed";
    ExpectOnlyWholeFiles(renamesBegan);
  }
}

INSTANTIATE_TEST_SUITE_P(Errors, FaultInjectionTest,
                         ::testing::Values(Fault{ENOSPC, 101, 101}, Fault{EDQUOT, 101, 101},
                                           Fault{EFBIG, 101, 101}, Fault{EIO, 160, 161},
                                           Fault{EACCES, 5, 5}, Fault{EPERM, 5, 5},
                                           Fault{EROFS, 150, 150}, Fault{ENOMEM, 8, 8},
                                           Fault{EMFILE, 4, 4}, Fault{ENOTDIR, 3, 3},
                                           Fault{ENXIO, 152, 152}, Fault{ESTALE, 162, 162}));

using InterruptedCallTest = ScratchDirectoryTest;

TEST_F(InterruptedCallTest, InterruptedOperationIsMadeAgainAndNeverSurfaces) {
  const FileContents newFiles = ExpectedNewFiles(49, 6);
  std::size_t operations = 0;
  {
    WriteFiles(OldFiles());
    ScriptedFileSystem recorder;
    PrepareRun(49, 6);
    CreateDataFiles();
    operations = recorder.calls.size();
  }
  for (std::size_t failAt = 1; failAt <= operations; ++failAt) {
    SCOPED_TRACE(failAt);
    Empty();
    WriteFiles(OldFiles());
    ScriptedFileSystem interrupted;
    interrupted.failAt = failAt;
    interrupted.failErrno = EINTR;
    PrepareRun(49, 6);
    EXPECT_NO_THROW(CreateDataFiles());
    EXPECT_EQ(ReadAll(), newFiles);
    const std::string& operation = interrupted.calls.at(failAt - 1).operation;
    // A close is never made twice: the descriptor is gone after an interrupted one.
    const std::size_t expectedCalls = operation.starts_with("close") ? operations : operations + 1;
    EXPECT_EQ(interrupted.calls.size(), expectedCalls) << operation;
  }
}

}  // namespace
