// Refusals the system itself makes, on the real program: a data file marked immutable or
// append-only, a file bound over a data file (from the same file system and from another), a
// sticky directory where a data file and a stale temporary are another user's, and another
// user's file the user may not write. Each ends with 5, the report on standard output, the set
// wholly old and nothing of the run left. A sticky directory whose one stranger is a stale
// temporary gets its set, the stranger left alone; and a data file made immutable after the
// checks, while the commit runs, rolls the commit back. They need root (to mark files, to
// mount, to act as other users) and skip themselves without it.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "FormDriver.h"
#include "InodeFlags.h"
#include "OldFileSet.h"
#include "ProcessRun.h"
#include "ProcessWatch.h"
#include "TraceAttachment.h"
#include "support/ProgramLeftovers.h"
#include "support/ScratchDirectory.h"
#include "support/WholeFile.h"
#include "system/posix/LinuxCalls.h"

namespace {

// The user the program runs as where it must not be root, and another one, a stranger to it.
constexpr uid_t kUser = 65533;
constexpr uid_t kStranger = 65532;
constexpr int kAccessDenied = 5;

// What the answers on the command line write: six picks, so all seven files.
const std::vector<std::string> kAnswers = questiontable::AnswerOptions(questiontable::kNewYorkSet);

class RealRefusal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "marking files, mounting and changing user need root";
    // Others may pass through to the work directory, which each test gives its own mode.
    std::filesystem::permissions(scratch_.Path(), std::filesystem::perms(0755));
    std::filesystem::create_directory(work_);
    oldfileset::PlantOldFiles(work_);
  }

  void TearDown() override {
    for (const std::string& path : flagged_) {
      (void)SetInodeFlag(path, FS_IMMUTABLE_FL | FS_APPEND_FL, false);
    }
    for (const std::string& path : mounted_) (void)::umount2(path.c_str(), MNT_DETACH);
  }

  // Runs the program with the answers, as `user` where given (setpriv), without a terminal.
  [[nodiscard]] ProcessResult Run(std::optional<uid_t> user = std::nullopt) const {
    std::vector<std::string> argv;
    if (user) {
      argv = {"setpriv", "--reuid=" + std::to_string(*user), "--regid=" + std::to_string(*user),
              "--clear-groups"};
    }
    argv.emplace_back(LOTTO_SETUP_PATH);
    argv.insert(argv.end(), kAnswers.begin(), kAnswers.end());
    ProcessOptions options;
    options.directory = work_;
    options.withoutTerminal = true;
    return RunProcess(argv, options);
  }

  // Ended with 5 and its report, and left the set as it was and nothing of its own.
  void ExpectRefusedWithTheSetOld(const ProcessResult& result, const std::string& file,
                                  const std::vector<std::string>& strangers = {}) const {
    EXPECT_EQ(result.exitStatus, kAccessDenied) << result.err;
    EXPECT_TRUE(std::regex_match(result.out,
                                 std::regex("Runtime error 005 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
        << result.out;
    EXPECT_NE(result.err.find(file), std::string::npos) << result.err;
    EXPECT_TRUE(oldfileset::FirstFilesAreNew(work_, 0));
    EXPECT_EQ(LeftoversIn(work_), strangers);
  }

  void Flag(const std::string& name, int flag) {
    const std::string path = work_ + "/" + name;
    const int error = SetInodeFlag(path, flag, true);
    if (error != 0) GTEST_SKIP() << "cannot mark " << name << ": " << std::strerror(error);
    flagged_.push_back(path);
  }

  void BindOver(const std::string& source, const std::string& name) {
    std::ofstream(source) << "MOUNTED\r\n";
    const std::string target = work_ + "/" + name;
    if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      GTEST_SKIP() << "cannot bind a file here: " << std::strerror(errno);
    }
    mounted_.push_back(target);
  }

  // The work directory and every data file owned by `owner`, the directory of mode `mode`.
  void Own(uid_t owner, std::filesystem::perms mode) const {
    ASSERT_EQ(::chown(work_.c_str(), 0, 0), 0);
    std::filesystem::permissions(work_, mode);
    for (const std::string& name : oldfileset::DataFileNamesInOrder()) {
      ASSERT_EQ(::chown((work_ + "/" + name).c_str(), owner, owner), 0) << name;
    }
  }

  static bool CanChangeUser() { return RunProcess({"setpriv", "--version"}).exitStatus == 0; }

  ScratchDirectory scratch_{"lotto-refusal"};
  const std::string work_ = scratch_.String() + "/work";
  std::vector<std::string> flagged_;
  std::vector<std::string> mounted_;
};

TEST_F(RealRefusal, AnImmutableDataFile) {
  Flag("TICKET1.LOT", FS_IMMUTABLE_FL);
  if (IsSkipped()) return;
  ExpectRefusedWithTheSetOld(Run(), "TICKET1.LOT");
}

TEST_F(RealRefusal, AnAppendOnlyDataFile) {
  Flag("LOTTO.LST", FS_APPEND_FL);
  if (IsSkipped()) return;
  ExpectRefusedWithTheSetOld(Run(), "LOTTO.LST");
}

TEST_F(RealRefusal, AFileOfTheSameFileSystemBoundOverADataFile) {
  // Its device is the directory's: only the mount's own attribute tells.
  if (!LinuxCallsInUse()) {
    GTEST_SKIP() << "built with POSIX's calls alone, which cannot tell a file bound from the "
                    "directory's own file system";
  }
  BindOver(scratch_.String() + "/bound", "DEFAULT.LOT");
  if (IsSkipped()) return;
  const ProcessResult result = Run();
  EXPECT_EQ(result.exitStatus, kAccessDenied) << result.err;
  EXPECT_NE(result.err.find("DEFAULT.LOT"), std::string::npos) << result.err;
  // What shows under the name is the bound file, untouched; the rest is the old set.
  EXPECT_EQ(WholeFile(work_ + "/DEFAULT.LOT"), "MOUNTED\r\n");
  for (const std::string& name : oldfileset::DataFileNamesInOrder()) {
    if (name == "DEFAULT.LOT") continue;
    EXPECT_EQ(WholeFile(work_ + "/" + name), oldfileset::OldContents(name)) << name;
  }
  EXPECT_EQ(LeftoversIn(work_), std::vector<std::string>{});
}

TEST_F(RealRefusal, AFileOfAnotherFileSystemBoundOverADataFile) {
  if (!std::filesystem::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm to bind from";
  const ScratchDirectory elsewhere("lotto-refusal", "/dev/shm");
  BindOver(elsewhere.String() + "/bound", "WHEEL.LST");
  if (IsSkipped()) return;
  const ProcessResult result = Run();
  // Unmounted before the scratch directory in /dev/shm goes.
  for (const std::string& path : mounted_) (void)::umount2(path.c_str(), MNT_DETACH);
  mounted_.clear();
  EXPECT_EQ(result.exitStatus, kAccessDenied) << result.err;
  EXPECT_NE(result.err.find("WHEEL.LST"), std::string::npos) << result.err;
  EXPECT_TRUE(oldfileset::FirstFilesAreNew(work_, 0));
  EXPECT_EQ(LeftoversIn(work_), std::vector<std::string>{});
}

TEST_F(RealRefusal, AStickyDirectoryWithAFileAndAStaleTemporaryOfAnotherUser) {
  if (!CanChangeUser()) GTEST_SKIP() << "setpriv is not installed";
  Own(kUser, std::filesystem::perms(01777));
  const std::string stale = ".lotto-setup-tmp.LOTTO.SET.77";
  std::ofstream(work_ + "/" + stale) << "A STRANGER'S\r\n";
  for (const std::string& name : {std::string("TICKET2.LOT"), stale}) {
    ASSERT_EQ(::chown((work_ + "/" + name).c_str(), kStranger, kStranger), 0) << name;
  }
  ExpectRefusedWithTheSetOld(Run(kUser), "TICKET2.LOT", {stale});
  EXPECT_EQ(WholeFile(work_ + "/" + stale), "A STRANGER'S\r\n");
}

TEST_F(RealRefusal, AnotherUsersFileTheUserMayNotWrite) {
  if (!CanChangeUser()) GTEST_SKIP() << "setpriv is not installed";
  Own(kUser, std::filesystem::perms(0777));
  // Root's, readable by all: the rename could replace it, and make it the user's.
  ASSERT_EQ(::chown((work_ + "/LOTTO.SET").c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod((work_ + "/LOTTO.SET").c_str(), 0644), 0);
  ExpectRefusedWithTheSetOld(Run(kUser), "LOTTO.SET");
  struct stat status {};
  ASSERT_EQ(::stat((work_ + "/LOTTO.SET").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 0U);
}

TEST_F(RealRefusal, AStaleTemporaryOfAnotherUserInAStickyDirectoryIsLeftAlone) {
  if (!CanChangeUser()) GTEST_SKIP() << "setpriv is not installed";
  Own(kUser, std::filesystem::perms(01777));
  const std::string stale = ".lotto-setup-tmp.LOTTO.SET.77";
  std::ofstream(work_ + "/" + stale) << "A STRANGER'S\r\n";
  ASSERT_EQ(::chown((work_ + "/" + stale).c_str(), kStranger, kStranger), 0);
  const ProcessResult result = Run(kUser);
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(WholeFile(work_ + "/LOTTO.SET"), formdriver::kNewYorkSettings);
  EXPECT_TRUE(oldfileset::IsNewContents("TICKET2.LOT", WholeFile(work_ + "/TICKET2.LOT")));
  EXPECT_EQ(LeftoversIn(work_), std::vector<std::string>{stale});
}

class RefusalDuringTheCommit : public formdriver::FormTest {};

// The checks found nothing; then the file is marked immutable while the commit keeps the old
// files: its move to the backup name is refused, and the commit rolls back.
TEST_F(RefusalDuringTheCommit, ADataFileMadeImmutableAfterTheChecksTurnsTheCommitBack) {
  if (::geteuid() != 0) GTEST_SKIP() << "marking a file immutable needs root";
  if (!TraceAttachment::Available()) GTEST_SKIP() << "strace is not installed";
  TmuxOptions traced;
  traced.command = {LOTTO_SETUP_TRACEABLE_PATH};
  TmuxSession& session = Start(traced);
  const std::string work = session.WorkDirectory();
  oldfileset::PlantOldFiles(work);
  const pid_t pid = session.ProgramPid();
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(Answer(formdriver::kNewYork));
  ASSERT_TRUE(WaitForConfirmation());
  bool marked = false;
  {
    const TraceAttachment trace(
        pid, TraceAttachment::FileOperationsIn(work, pid),
        {"-e", "trace=linkat", "-e", "inject=linkat:delay_enter=1500000:when=5"});
    if (!trace.Attached()) GTEST_SKIP() << "strace cannot attach here: " << trace.Log();
    session.SendBytes("Y\r");
    ASSERT_TRUE(TmuxSession::WaitUntil([&] { return BlockedInSyscall(pid) == SYS_linkat; }))
        << trace.Log();
    const int error = SetInodeFlag(work + "/TICKET1.LOT", FS_IMMUTABLE_FL, true);
    marked = error == 0;
    ASSERT_TRUE(WaitForExit());
    if (!marked) GTEST_SKIP() << "cannot mark a file immutable here: " << std::strerror(error);
  }
  (void)SetInodeFlag(work + "/TICKET1.LOT", FS_IMMUTABLE_FL, false);
  EXPECT_EQ(session.ExitStatus(), kAccessDenied) << session.Stderr();
  EXPECT_NE(session.Stderr().find("TICKET1.LOT"), std::string::npos) << session.Stderr();
  EXPECT_TRUE(oldfileset::FirstFilesAreNew(work, 0));
  EXPECT_EQ(LeftoversIn(work), std::vector<std::string>{});
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
}

}  // namespace
