// The real program killed outright (SIGKILL, which nothing can catch or clean up after) at each
// file operation of its writing in turn, through strace's fault injection on the real system
// calls: every data file is still its complete old or complete new self, exactly as many new
// ones as were renamed into place, and the next run, all the way through the form, removes what
// the killed one left behind and succeeds.
//
// strace is attached at the confirmation with a path filter that names the work directory, the
// data files and the run's temporaries, so the Nth call it counts is the Nth file operation in
// the directory: the writes to the terminal are write() calls too, but on another file, and
// strace neither counts nor injects them. A signal injected at a call's entry kills the program
// before the call is made. Each directory starts with an earlier run's files and one leftover
// temporary of a run killed before, so that its removal is a point too.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "FormDriver.h"
#include "OldFileSet.h"
#include "TraceAttachment.h"

namespace {

using formdriver::kNewYork;

constexpr const char* kStaleTemporary = ".lotto-setup-tmp.TICKET1.LOT.1";

struct CrashPoint {
  std::string name;
  std::string syscall;
  int when = 0;            // the Nth call of `syscall` on the directory's files
  std::size_t placed = 0;  // data files already renamed into place by then
};

// Shown in test listings as its name rather than as raw bytes.
void PrintTo(const CrashPoint& row, std::ostream* out) {
  *out << row.name;
}

std::string Identifier(std::string name) {
  std::replace(name.begin(), name.end(), '.', '_');
  return name;
}

// The operations of one run, in order: lock the directory, test each name, read the directory
// (openat, getdents64, close), remove the leftover; for each file create, write, fsync, close;
// rename each; fsync and close the directory.
std::vector<CrashPoint> CrashPoints() {
  std::vector<CrashPoint> points = {
      {"LockDirectory", "flock", 1, 0},
      {"TestFirstName", "newfstatat", 1, 0},
      {"OpenDirectoryToRead", "openat", 1, 0},
      {"RemoveLeftover", "unlinkat", 1, 0},
  };
  const std::vector<std::string> names = oldfileset::DataFileNamesInOrder();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string file = Identifier(names[i]);
    const int nth = static_cast<int>(i) + 1;
    points.push_back({"Create" + file, "openat", nth + 1, 0});
    points.push_back({"Write" + file, "write", nth, 0});
    points.push_back({"Flush" + file, "fsync", nth, 0});
    points.push_back({"Rename" + file, "renameat", nth, i});
  }
  points.push_back({"CloseFirstFile", "close", 2, 0});
  points.push_back({"CloseLastFile", "close", static_cast<int>(names.size()) + 1, 0});
  points.push_back({"SyncDirectory", "fsync", static_cast<int>(names.size()) + 1, names.size()});
  points.push_back({"CloseDirectory", "close", static_cast<int>(names.size()) + 2, names.size()});
  return points;
}

class CrashPointRun : public formdriver::FormTest,
                      public ::testing::WithParamInterface<CrashPoint> {};

TEST_P(CrashPointRun, LeavesWholeFilesAndTheNextRunSucceeds) {
  const CrashPoint& point = GetParam();
  if (!TraceAttachment::Available()) GTEST_SKIP() << "strace is not installed";
  TmuxSession& session = Start();
  const std::string work = session.WorkDirectory();
  oldfileset::PlantOldFiles(work);
  std::ofstream(work + "/" + kStaleTemporary) << "STALE\r\n";
  const pid_t pid = session.ProgramPid();
  ASSERT_GT(pid, 0);

  ASSERT_TRUE(Answer(kNewYork));
  ASSERT_TRUE(WaitForConfirmation());
  {
    const TraceAttachment trace(
        pid, TraceAttachment::FileOperationsIn(work, pid),
        {"-e", "inject=" + point.syscall + ":signal=KILL:when=" + std::to_string(point.when)});
    if (!trace.Attached()) GTEST_SKIP() << "strace cannot attach here: " << trace.Log();
    session.SendBytes("Y\r");
    ASSERT_TRUE(WaitForExit());
    ASSERT_EQ(session.ExitStatus(), 128 + SIGKILL) << "never reached the point\n" << trace.Log();
  }
  EXPECT_TRUE(oldfileset::FirstFilesAreNew(work, point.placed));
  const std::string killedRun = "." + std::to_string(pid);
  for (const std::string& name : oldfileset::TemporariesIn(work)) {
    EXPECT_TRUE(name == kStaleTemporary || name.ends_with(killedRun)) << name;
  }

  session.Rerun();
  formdriver::CreateEmptyFile(work + "/.go");
  ASSERT_TRUE(Answer(kNewYork));
  ASSERT_TRUE(Confirm("Y"));
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_EQ(session.Stdout(), "");
  EXPECT_TRUE(oldfileset::FirstFilesAreNew(work, oldfileset::DataFileNamesInOrder().size()));
  EXPECT_EQ(oldfileset::TemporariesIn(work), std::vector<std::string>{});
  std::vector<std::string> names = oldfileset::DataFileNamesInOrder();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(DataFileNames(), names);
}

INSTANTIATE_TEST_SUITE_P(FileOperations, CrashPointRun, ::testing::ValuesIn(CrashPoints()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
