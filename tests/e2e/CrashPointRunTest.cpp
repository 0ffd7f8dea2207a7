// The real program killed outright (SIGKILL, which nothing can catch or clean up after) at each
// file operation of its writing in turn, through strace's fault injection on the real system
// calls: every data file is still whole; the next run, whatever becomes of it, first finishes
// the set the way the killed run's record said (wholly new once the record was whole, wholly old
// before); and a run through the form after that writes its set and leaves nothing behind.
//
// strace is attached at the confirmation with a path filter that names the work directory, the
// data files and the program's own files, so the Nth call it counts is the Nth file operation in
// the directory: the writes to the terminal are write() calls too, but on another file, and
// strace neither counts nor injects them. A signal injected at a call's entry kills the program
// before the call is made. Each directory starts with an earlier run's files and one leftover
// temporary of a run killed before, so that its removal is a point too.
//
// The next run is given a file-size limit of nothing: it takes up the killed run's record before
// anything else, as every run does, then fails at its own first write (101), so that what it
// leaves is the set as the record made it.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "FormDriver.h"
#include "OldFileSet.h"
#include "ProcessRun.h"
#include "TraceAttachment.h"
#include "support/ProgramLeftovers.h"
#include "support/WholeFile.h"

namespace {

using formdriver::kNewYork;

constexpr const char* kStaleTemporary = ".lotto-setup-tmp.TICKET1.LOT.1";
constexpr int kFileTooLarge = 101;

struct CrashPoint {
  std::string name;
  std::string syscall;
  int when = 0;              // the Nth call of `syscall` on the directory's files
  std::string fragment;      // what strace -y shows of the file the call is on
  bool recordWhole = false;  // the record was whole by then: the set rolls forward
};

// Shown in test listings as its name rather than as raw bytes.
void PrintTo(const CrashPoint& row, std::ostream* out) {
  *out << row.name;
}

std::string Identifier(std::string name) {
  std::replace(name.begin(), name.end(), '.', '_');
  return name;
}

// The operations of one run over an old set and a stale temporary, in the order the program
// makes them: the directory locked; every data file's name checked (by name, nothing opened);
// the directory read; records looked for; the stale temporary checked and removed; for each file
// its temporary created, written, flushed, closed; then the commit: for each old file a backup
// link and its identity looked at (by name: a hard link's bytes are not read), the directory
// flushed, the record created, written, flushed, closed, the directory flushed, the renames, the
// directory flushed, the backups and the record removed; the directory closed.
std::vector<CrashPoint> CrashPoints() {
  std::vector<CrashPoint> points = {
      {"LockDirectory", "flock", 1, "/work>"},
      {"ReadDirectory", "getdents64", 1, "/work>"},
      {"RemoveLeftover", "unlinkat", 1, kStaleTemporary},
  };
  const std::vector<std::string> names = oldfileset::DataFileNamesInOrder();
  const int count = static_cast<int>(names.size());
  // Opened before the first temporary: the directory, to read it.
  const int openedBefore = 1;
  for (int i = 0; i < count; ++i) {
    const std::string file = Identifier(names[i]);
    const std::string temporary = ".lotto-setup-tmp." + names[i] + ".";
    points.push_back({"Create" + file, "openat", openedBefore + i + 1, temporary});
    points.push_back({"Write" + file, "write", i + 1, temporary});
    points.push_back({"Flush" + file, "fsync", i + 1, temporary});
    points.push_back({"Link" + file, "linkat", i + 1, ".lotto-setup-old." + names[i] + "."});
    points.push_back({"Rename" + file, "renameat", i + 1, "\"" + names[i] + "\"", true});
    points.push_back(
        {"RemoveBackup" + file, "unlinkat", 2 + i, ".lotto-setup-old." + names[i], true});
  }
  // Closed before the first temporary: the directory read.
  const int closedBefore = 1;
  points.insert(
      points.end(),
      {
          {"CloseFirstTemporary", "close", closedBefore + 1, ".lotto-setup-tmp.LOTTO.SET."},
          {"CloseLastTemporary", "close", closedBefore + count, ".lotto-setup-tmp.WHEEL.LST."},
          {"SyncBeforeTheRecord", "fsync", count + 1, "/work>"},
          {"CreateRecord", "openat", openedBefore + count + 1, ".lotto-setup-commit\""},
          {"WriteRecord", "write", count + 1, ".lotto-setup-commit>"},
          {"FlushRecord", "fsync", count + 2, ".lotto-setup-commit>", true},
          {"CloseRecord", "close", closedBefore + count + 1, ".lotto-setup-commit>", true},
          {"SyncAfterTheRecord", "fsync", count + 3, "/work>", true},
          {"SyncAfterTheRenames", "fsync", count + 4, "/work>", true},
          {"RemoveRecord", "unlinkat", count + 2, ".lotto-setup-commit\"", true},
          {"CloseDirectory", "close", closedBefore + count + 2, "/work>", true},
      });
  return points;
}

// Every data file is its whole old or its whole new self.
::testing::AssertionResult EveryFileWhole(const std::string& directory) {
  for (const std::string& name : oldfileset::DataFileNamesInOrder()) {
    const std::string contents = WholeFile((std::filesystem::path(directory) / name).string());
    if (contents != oldfileset::OldContents(name) && !oldfileset::IsNewContents(name, contents)) {
      return ::testing::AssertionFailure() << name << " is partial: \"" << contents << "\"";
    }
  }
  return ::testing::AssertionSuccess();
}

// A run in `directory` through the command line (no terminal), `prefix` before it (strace, say),
// under a file-size limit of nothing: it finishes whatever record it finds, then cannot write.
ProcessResult RunWithoutRoomToWrite(const std::string& directory,
                                    const std::vector<std::string>& prefix = {}) {
  std::vector<std::string> argv = prefix;
  argv.insert(argv.end(), {"sh", "-c", R"(ulimit -f 0; exec "$0" "$@")", LOTTO_SETUP_PATH});
  const std::vector<std::string> answers =
      questiontable::AnswerOptions(formdriver::Answers{"ohio", "40", "5", "n", "2"});
  argv.insert(argv.end(), answers.begin(), answers.end());
  ProcessOptions options;
  options.directory = directory;
  options.withoutTerminal = true;
  return RunProcess(argv, options);
}

class KilledRun : public formdriver::FormTest {
 protected:
  // The form answered up to its confirmation over an earlier run's set and a stale temporary;
  // the program's pid.
  pid_t StartAtTheConfirmation() {
    TmuxOptions traced;
    traced.command = {LOTTO_SETUP_TRACEABLE_PATH};
    TmuxSession& session = Start(traced);
    oldfileset::PlantOldFiles(session.WorkDirectory());
    std::ofstream(session.WorkDirectory() + "/" + kStaleTemporary) << "STALE\r\n";
    const pid_t pid = session.ProgramPid();
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(Answer(kNewYork));
    EXPECT_TRUE(WaitForConfirmation());
    return pid;
  }

  // Confirms with strace attached and `options` for it; the program must end killed.
  void ConfirmKilled(pid_t pid, const std::vector<std::string>& options) {
    const TraceAttachment trace(
        pid, TraceAttachment::FileOperationsIn(Session().WorkDirectory(), pid), options);
    if (!trace.Attached()) GTEST_SKIP() << "strace cannot attach here: " << trace.Log();
    Session().SendBytes("Y\r");
    ASSERT_TRUE(WaitForExit());
    ASSERT_EQ(Session().ExitStatus(), 128 + SIGKILL) << "never reached the point\n" << trace.Log();
  }
};

class CrashPointRun : public KilledRun, public ::testing::WithParamInterface<CrashPoint> {};

TEST_P(CrashPointRun, TheNextRunFinishesTheSetTheRecordSaidAndTheOneAfterWritesItsOwn) {
  const CrashPoint& point = GetParam();
  if (!TraceAttachment::Available()) GTEST_SKIP() << "strace is not installed";
  const pid_t pid = StartAtTheConfirmation();
  ASSERT_FALSE(HasFailure());
  ConfirmKilled(
      pid, {"-e", "inject=" + point.syscall + ":signal=KILL:when=" + std::to_string(point.when)});
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string work = Session().WorkDirectory();
  EXPECT_TRUE(EveryFileWhole(work));

  const ProcessResult next = RunWithoutRoomToWrite(work);
  EXPECT_EQ(next.exitStatus, kFileTooLarge) << next.err;
  EXPECT_TRUE(oldfileset::FirstFilesAreNew(
      work, point.recordWhole ? oldfileset::DataFileNamesInOrder().size() : 0));
  EXPECT_EQ(LeftoversIn(work), std::vector<std::string>{});

  Session().Rerun();
  formdriver::CreateEmptyFile(work + "/.go");
  ASSERT_TRUE(Answer(kNewYork));
  ASSERT_TRUE(Confirm("Y"));
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(Session().ExitStatus(), 0) << Session().Stderr();
  EXPECT_EQ(Session().Stdout(), "");
  EXPECT_TRUE(oldfileset::FirstFilesAreNew(work, oldfileset::DataFileNamesInOrder().size()));
  EXPECT_EQ(LeftoversIn(work), std::vector<std::string>{});
  std::vector<std::string> names = oldfileset::DataFileNamesInOrder();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(DataFileNames(), names);
}

INSTANTIATE_TEST_SUITE_P(FileOperations, CrashPointRun, ::testing::ValuesIn(CrashPoints()),
                         [](const auto& row) { return row.param.name; });

using CrashPointList = KilledRun;

// The list above is counted by hand from the order of the program's operations; a clean run's
// trace shows each point is the call it says.
TEST_F(CrashPointList, EveryPointIsTheCallItNames) {
  if (!TraceAttachment::Available()) GTEST_SKIP() << "strace is not installed";
  const pid_t pid = StartAtTheConfirmation();
  ASSERT_FALSE(HasFailure());
  const std::string log = Session().WorkDirectory() + "/../trace";
  {
    const TraceAttachment trace(
        pid, TraceAttachment::FileOperationsIn(Session().WorkDirectory(), pid), {"-y"}, log);
    if (!trace.Attached()) GTEST_SKIP() << "strace cannot attach here: " << trace.Log();
    Session().SendBytes("Y\r");
    ASSERT_TRUE(WaitForExit());
  }
  // Its status is not looked at: a leak checker cannot run in a traced process, and ends it
  // with 1 under the sanitizers. What it wrote tells that it went all the way.
  ASSERT_TRUE(oldfileset::FirstFilesAreNew(Session().WorkDirectory(),
                                           oldfileset::DataFileNamesInOrder().size()));
  std::vector<std::string> lines;
  std::istringstream traced(WholeFile(log));
  for (std::string line; std::getline(traced, line);) lines.push_back(line);
  if (std::getenv("LOTTO_SHOW_TRACE") != nullptr) {
    for (const std::string& line : lines) std::cout << line.substr(0, 120) << "\n";
  }
  for (const CrashPoint& point : CrashPoints()) {
    int seen = 0;
    std::string found;
    for (const std::string& line : lines) {
      if (line.starts_with(point.syscall + "(") && ++seen == point.when) found = line;
    }
    EXPECT_NE(found.find(point.fragment), std::string::npos)
        << point.name << ": call " << point.when << " of " << point.syscall << " is " << found;
  }
}

struct RecoveryPoint {
  const char* name;
  const char* syscall;
  int when;
};

void PrintTo(const RecoveryPoint& row, std::ostream* out) {
  *out << row.name;
}

class RecoveryCrashPointRun : public KilledRun,
                              public ::testing::WithParamInterface<RecoveryPoint> {};

// A run killed with three files in place; the next run killed as it takes the commit up; then
// a run that finishes it.
TEST_P(RecoveryCrashPointRun, ARecoveryKilledHalfwayIsFinishedByTheNextRun) {
  if (!TraceAttachment::Available()) GTEST_SKIP() << "strace is not installed";
  const pid_t pid = StartAtTheConfirmation();
  ASSERT_FALSE(HasFailure());
  ConfirmKilled(pid, {"-e", "inject=renameat:signal=KILL:when=4"});
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string work = Session().WorkDirectory();
  ASSERT_TRUE(oldfileset::FirstFilesAreNew(work, 3));

  const RecoveryPoint& point = GetParam();
  std::vector<std::string> strace = {"strace", "-o", "/dev/null"};
  const std::vector<std::string> filter = TraceAttachment::FileOperationsIn(work, pid);
  strace.insert(strace.end(), filter.begin(), filter.end());
  strace.insert(strace.end(), {"-e", std::string("inject=") + point.syscall +
                                         ":signal=KILL:when=" + std::to_string(point.when)});
  const ProcessResult killed = RunWithoutRoomToWrite(work, strace);
  // strace ends itself by the signal that ended the program.
  ASSERT_EQ(killed.signal, SIGKILL) << "never reached the point: " << killed.err;
  EXPECT_TRUE(EveryFileWhole(work));

  const ProcessResult next = RunWithoutRoomToWrite(work);
  EXPECT_EQ(next.exitStatus, kFileTooLarge) << next.err;
  EXPECT_TRUE(oldfileset::FirstFilesAreNew(work, oldfileset::DataFileNamesInOrder().size()));
  EXPECT_EQ(LeftoversIn(work), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(FileOperations, RecoveryCrashPointRun,
                         ::testing::Values(RecoveryPoint{"RenameTheFirstFileLeft", "renameat", 1},
                                           RecoveryPoint{"RenameTheLastFile", "renameat", 4},
                                           RecoveryPoint{"SyncAfterTheRenames", "fsync", 1},
                                           RecoveryPoint{"RemoveTheFirstBackup", "unlinkat", 1},
                                           RecoveryPoint{"RemoveTheLastBackup", "unlinkat", 7},
                                           RecoveryPoint{"RemoveTheRecord", "unlinkat", 8}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
