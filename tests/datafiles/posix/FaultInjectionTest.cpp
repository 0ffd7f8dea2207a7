// Every system call of a run failed in turn, with each error a disk can give: the run reports
// the right code at the location of that call, or rides over a call whose failure costs nothing;
// the set of data files is afterwards wholly its old self or (once every file was in place)
// wholly its new self, never partial or mixed; and the next run leaves the next set and nothing
// else behind.
#include <algorithm>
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

constexpr const char* kRecord = ".lotto-setup-commit";

int DataFileNumber(const std::string& name) {
  const std::pair<const char*, int> files[] = {
      {"LOTTO.SET", 1},   {"LOTTO.DEF", 2},   {"LOTTO.LST", 3}, {"DEFAULT.LOT", 4},
      {"TICKET1.LOT", 5}, {"TICKET2.LOT", 6}, {"WHEEL.LST", 7},
  };
  for (const auto& [file, number] : files) {
    // A temporary's or a backup's name holds its data file's between dots.
    if (name == file || name.find(std::string(".") + file + ".") != std::string::npos) {
      return number;
    }
  }
  return 0;
}

// What a failed call comes to, as the program has numbered its checks.
struct Expected {
  bool ridesOver = false;  // the run goes on and succeeds
  int file = 0;
  int operation = 0;
  bool refusal = false;  // found as a refusal with code 5, not as a failure
  std::string path;      // the name the message gives; empty for the data file or directory
};

Expected RidesOver() {
  Expected expected;
  expected.ridesOver = true;
  return expected;
}

Expected At(int file, int operation, std::string path = {}, bool refusal = false) {
  Expected expected;
  expected.file = file;
  expected.operation = operation;
  expected.path = std::move(path);
  expected.refusal = refusal;
  return expected;
}

// A name of the run's own without the number each run draws anew.
std::string WithoutRunNumber(const std::string& name) {
  if (!name.starts_with(".lotto-setup-tmp.") && !name.starts_with(".lotto-setup-old.")) {
    return name;
  }
  return name.substr(0, name.rfind('.'));
}

// `calls[index]` failed with `errnum`.
Expected ExpectedFor(const std::vector<ScriptedFileCalls::Call>& calls, std::size_t index,
                     int errnum) {
  const std::string& op = calls[index].operation;
  const std::string& name = calls[index].name;
  const int file = DataFileNumber(name);
  const bool backup = name.starts_with(".lotto-setup-old.");
  // Failures that cost nothing: the directory opened for its names alone when it may not be
  // read, the attributes that cannot be read, a file system without links, descriptors closed
  // after reading, the old file's bytes that cannot be read for the record (it is known by its
  // identity alone then), the directory's lock given up once everything is done, and the
  // system's random source (getrandom, then /dev/urandom, then the clock: any number will do).
  if ((op == "open-directory" && errnum == EACCES) || op == "attributes" || op == "open-read" ||
      op == "getrandom" || name == "/dev/urandom" || (op == "link" && errnum == EPERM) ||
      op == "close-directory" ||
      (op == "close" && file != 0 && name.find(".lotto-setup-tmp") == std::string::npos &&
       name != kRecord) ||
      ((op == "chmod" || op == "chown") && errnum == EPERM) ||
      (backup && (op == "open-path" || op == "reopen" || op == "fstat" || op == "read"))) {
    return RidesOver();
  }
  // FileExists's look at a data file's name just before its temporary is made, which never
  // fails: a name it cannot look at counts as holding the old file, which is kept.
  if (op == "stat" && file != 0 && name.find(".lotto-setup-") == std::string::npos &&
      index + 1 < calls.size() && calls[index + 1].operation == "create" &&
      calls[index + 1].name.starts_with(".lotto-setup-tmp." + name + ".")) {
    return RidesOver();
  }
  // The directory's own status, asked while a data file's name is checked.
  if (op == "fstat" && name == "." && index > 0) {
    return At(DataFileNumber(calls[index - 1].name), 0x20);
  }
  if (name == ".") {
    const std::pair<const char*, int> onDirectory[] = {
        {"open-directory", 0x10}, {"statvfs", 0x12},         {"lock", 0x11},
        {"read-directory", 0x30}, {"fsync-directory", 0x51},
    };
    for (const auto& [word, number] : onDirectory) {
      if (op == word) return At(0, number);
    }
  }
  if (name == kRecord || name == ".lotto-setup-rollback") {
    const std::pair<const char*, int> onRecord[] = {
        {"stat", 0x32},  {"create", 0x52}, {"write", 0x53},
        {"fsync", 0x54}, {"close", 0x55},  {"remove", 0x33},
    };
    for (const auto& [word, number] : onRecord) {
      if (op == word) return At(0, number, name);
    }
  }
  if (backup) {
    if (op == "link" || op == "stat") return At(file, 0x45);
    if (op == "remove") return At(file, 0x58, name);
  }
  if (name.starts_with(".lotto-setup-tmp.")) {
    // Its identity, asked of it while it is open, is part of its creation.
    const std::pair<const char*, int> onTemporary[] = {
        {"create", 0x40}, {"fstat", 0x40}, {"chmod", 0x41},
        {"write", 0x42},  {"fsync", 0x43}, {"close", 0x44},
    };
    for (const auto& [word, number] : onTemporary) {
      if (op == word) return At(file, number);
    }
  }
  if (op == "access" && (errnum == EACCES || errnum == EPERM || errnum == EROFS)) {
    return At(file, 0x21, {}, true);  // the user may not write it
  }
  if (op == "stat" || op == "access") return At(file, 0x20);
  if (op == "rename") return At(file, 0x50);
  ADD_FAILURE() << "no expectation for " << op << " " << name;
  return RidesOver();
}

// The checks that only read or test: an I/O error there is a read fault.
bool IsReadingLocation(int operation) {
  return operation < 0x30 || operation == 0x30 || operation == 0x32;
}

class FaultInjectionTest : public ScratchDirectoryTest,
                           public ::testing::WithParamInterface<Fault> {
 protected:
  // Hundreds of whole runs, each flushing every file.
  FaultInjectionTest() : ScratchDirectoryTest(InMemoryTemporaryDirectory()) {}

  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    newFiles_ = ExpectedNewFiles(49, 6);
    nextFiles_ = ExpectedNewFiles(49, 6, kOtherSeed);
    // The operations of one clean run over an old set, which is what every faulty run repeats.
    WriteFiles(OldFiles());
    ScriptedFileCalls recorder;
    PrepareRun(49, 6);
    CreateDataFiles(gLotterySettings);
    cleanRun_ = recorder.calls;
    ASSERT_EQ(ReadAll(), newFiles_);
    bool recordClosed = false;
    for (std::size_t i = 0; i < cleanRun_.size(); ++i) {
      if (cleanRun_[i].operation == "rename") lastRename_ = i + 1;
      if (cleanRun_[i].operation == "close" && cleanRun_[i].name == kRecord) recordClosed = true;
      if (recordClosed && recordSynced_ == 0 && cleanRun_[i].operation == "fsync-directory") {
        recordSynced_ = i + 1;
      }
    }
  }

  FileContents newFiles_;
  FileContents nextFiles_;
  std::vector<ScriptedFileCalls::Call> cleanRun_;
  std::size_t lastRename_ = 0;
  std::size_t recordSynced_ = 0;  // the directory flushed after the record was written
};

TEST_P(FaultInjectionTest, EveryOperationFailedInTurnLeavesTheSetWhole) {
  const Fault fault = GetParam();
  for (std::size_t failAt = 1; failAt <= cleanRun_.size(); ++failAt) {
    const ScriptedFileCalls::Call& failing = cleanRun_[failAt - 1];
    SCOPED_TRACE("operation " + std::to_string(failAt) + ": " + failing.operation + " " +
                 failing.name);
    Empty();
    WriteFiles(OldFiles());
    const Expected expected = ExpectedFor(cleanRun_, failAt - 1, fault.errnum);
    {
      ScriptedFileCalls faulty;
      faulty.failAt = failAt;
      faulty.failErrno = fault.errnum;
      PrepareRun(49, 6);
      try {
        CreateDataFiles(gLotterySettings);
        EXPECT_TRUE(expected.ridesOver) << "the run did not fail";
      } catch (const FileFailure& failure) {
        EXPECT_FALSE(expected.ridesOver) << "the run failed: " << failure.what();
        const int code = expected.refusal                        ? 5
                         : IsReadingLocation(expected.operation) ? fault.codeWhenReading
                                                                 : fault.codeWhenWriting;
        EXPECT_EQ(failure.code, code);
        EXPECT_EQ(std::make_pair(int{failure.FileNumber()}, int{failure.OperationNumber()}),
                  std::make_pair(expected.file, expected.operation));
        if (!expected.path.empty()) {
          EXPECT_EQ(WithoutRunNumber(failure.path), WithoutRunNumber(expected.path));
        }
        if (!expected.refusal) {
          EXPECT_NE(std::string(failure.what()).find(std::strerror(fault.errnum)),
                    std::string::npos)
              << failure.what();
        }
      }
      ASSERT_EQ(faulty.calls.at(failAt - 1).operation, failing.operation) << "the run changed";
    }
    const bool placed = expected.ridesOver || failAt > lastRename_;
    EXPECT_EQ(SetState(ReadAll(), OldFiles(), newFiles_), placed ? "new" : "old");
    if (!placed && failAt != recordSynced_) {
      EXPECT_EQ(LeftoversIn(ReadAll()), std::vector<std::string>{});
    }
    if (failAt == recordSynced_) {
      // Whether the record reached the disk nobody can tell: it stays with its temporaries, and
      // the next run finishes the set.
      EXPECT_TRUE(ReadAll().contains(kRecord));
    }

    PrepareRun(49, 6, kOtherSeed);
    ASSERT_NO_THROW(CreateDataFiles(gLotterySettings));
    EXPECT_EQ(SetState(ReadAll(), OldFiles(), nextFiles_), "new");
    EXPECT_EQ(LeftoversIn(ReadAll()), std::vector<std::string>{});
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, FaultInjectionTest,
    ::testing::Values(Fault{ENOSPC, 101, 101}, Fault{EDQUOT, 101, 101}, Fault{EFBIG, 101, 101},
                      Fault{EIO, 160, 161}, Fault{EACCES, 5, 5}, Fault{EPERM, 5, 5},
                      Fault{EROFS, 150, 150}, Fault{ENOMEM, 8, 8}, Fault{EMFILE, 4, 4},
                      Fault{ENOTDIR, 3, 3}, Fault{ENXIO, 152, 152}, Fault{ESTALE, 162, 162}),
    [](const auto& row) { return std::string(strerrorname_np(row.param.errnum)); });

class InterruptedCallTest : public ScratchDirectoryTest {
 protected:
  InterruptedCallTest() : ScratchDirectoryTest(InMemoryTemporaryDirectory()) {}
};

TEST_F(InterruptedCallTest, InterruptedOperationIsMadeAgainAndNeverSurfaces) {
  const FileContents newFiles = ExpectedNewFiles(49, 6);
  std::size_t operations = 0;
  {
    WriteFiles(OldFiles());
    ScriptedFileCalls recorder;
    PrepareRun(49, 6);
    CreateDataFiles(gLotterySettings);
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
    EXPECT_NO_THROW(CreateDataFiles(gLotterySettings));
    EXPECT_EQ(ReadAll(), newFiles);
    const std::string& operation = interrupted.calls.at(failAt - 1).operation;
    // A close is never made twice: the descriptor is gone after an interrupted one.
    const std::size_t expectedCalls = operation.starts_with("close") ? operations : operations + 1;
    EXPECT_EQ(interrupted.calls.size(), expectedCalls) << operation;
  }
}

}  // namespace
