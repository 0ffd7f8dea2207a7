// Every system call of a run failed in turn, with each error a disk can give: the run reports
// the right code at the location of that call, and every data file is afterwards exactly its old
// or its new self, never partial or missing, with no temporary left behind.
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "DataFileSets.h"
#include "ScriptedFileCalls.h"
#include "datafiles/DataFiles.h"
#include "datafiles/FileFailure.h"
#include "support/ScratchDirectoryTest.h"

namespace {

struct Fault {
  int errnum;
  int codeWhenWriting;
  int codeWhenReading;
};

void PrintTo(const Fault& fault, std::ostream* out) {
  *out << std::strerror(fault.errnum);
}

// The location the report gives for a failed call, as the program has always numbered it: the
// data file (0 for the directory) and the operation.
std::pair<int, int> ReportedLocation(const ScriptedFileCalls::Call& call) {
  const std::pair<const char*, int> operations[] = {
      {"open-directory", 0x10}, {"lock", 0x11},   {"statvfs", 0x12}, {"stat", 0x20},
      {"read-directory", 0x30}, {"create", 0x40}, {"chmod", 0x41},   {"write", 0x42},
      {"fsync", 0x43},          {"close", 0x44},  {"rename", 0x50},  {"fsync-directory", 0x51},
  };
  const std::pair<const char*, int> files[] = {
      {"LOTTO.SET", 1},   {"LOTTO.DEF", 2},   {"LOTTO.LST", 3}, {"DEFAULT.LOT", 4},
      {"TICKET1.LOT", 5}, {"TICKET2.LOT", 6}, {"WHEEL.LST", 7},
  };
  int operation = -1;
  for (const auto& [name, number] : operations) {
    if (call.operation == name) operation = number;
  }
  int file = 0;
  for (const auto& [name, number] : files) {
    // A temporary's name holds its data file's between dots.
    if (call.name == name || call.name.find(std::string(".") + name + ".") != std::string::npos) {
      file = number;
    }
  }
  return {file, operation};
}

class FaultInjectionTest : public ScratchDirectoryTest,
                           public ::testing::WithParamInterface<Fault> {
 protected:
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    newFiles_ = ExpectedNewFiles(49, 6);
    // The operations of one clean run over an old set, which is what every faulty run repeats.
    WriteFiles(OldFiles());
    ScriptedFileCalls recorder;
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
  std::vector<ScriptedFileCalls::Call> cleanRun_;
};

TEST_P(FaultInjectionTest, EveryOperationFailedInTurnLeavesOnlyWholeFiles) {
  const Fault fault = GetParam();
  bool renamesBegan = false;
  for (std::size_t failAt = 1; failAt <= cleanRun_.size(); ++failAt) {
    const ScriptedFileCalls::Call& failing = cleanRun_[failAt - 1];
    renamesBegan = renamesBegan || failing.operation == "rename";
    SCOPED_TRACE("operation " + std::to_string(failAt) + ": " + failing.operation + " " +
                 failing.name);
    Empty();
    WriteFiles(OldFiles());
    ScriptedFileCalls faulty;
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
      EXPECT_EQ(std::make_pair(int{failure.FileNumber()}, int{failure.OperationNumber()}),
                ReportedLocation(failing));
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
    ScriptedFileCalls recorder;
    PrepareRun(49, 6);
    CreateDataFiles();
    operations = recorder.calls.size();
  }
  for (std::size_t failAt = 1; failAt <= operations; ++failAt) {
    SCOPED_TRACE(failAt);
    Empty();
    WriteFiles(OldFiles());
    ScriptedFileCalls interrupted;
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
