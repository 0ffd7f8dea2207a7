// Root's run in a sticky directory (1777) where another user, made for the test, has planted
// something under the program's names: records with a checksum that matches, backups that are
// symbolic links out of the directory, temporaries and backups of their own, a pipe as the record
// or as an earlier version's lock, such a lock they hold. Each run ends in bounded time; root's
// set is whole and root's afterwards; nothing outside the directory is touched (the targets'
// inode, mode, owner, time and contents as before); a message names a planted file it passes by.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OldFileSet.h"
#include "ProcessRun.h"
#include "datafiles/CommitRecord.h"
#include "datafiles/RunFileNames.h"
#include "support/ListedFiles.h"
#include "support/WholeFile.h"

namespace {

namespace fs = std::filesystem;

struct Snapshot {
  ino_t inode = 0;
  mode_t mode = 0;
  uid_t owner = 0;
  timespec changed{};
  std::string contents;
  friend bool operator==(const Snapshot& a, const Snapshot& b) {
    return a.inode == b.inode && a.mode == b.mode && a.owner == b.owner &&
           a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec &&
           a.contents == b.contents;
  }
};

Snapshot SnapshotOf(const std::string& path) {
  struct stat status {};
  Snapshot snapshot;
  if (::lstat(path.c_str(), &status) != 0) return snapshot;
  snapshot.inode = status.st_ino;
  snapshot.mode = status.st_mode;
  snapshot.owner = status.st_uid;
  snapshot.changed = status.st_mtim;
  // A pipe is not opened (that would wait for a writer), a link is read as its target.
  if (S_ISREG(status.st_mode)) snapshot.contents = WholeFile(path);
  if (S_ISLNK(status.st_mode)) snapshot.contents = fs::read_symlink(path).string();
  return snapshot;
}

// The whole record a run would write for `files`, so that its checksum matches.
std::string RecordText(const std::vector<RecordedFile>& files) {
  return FormatCommitRecord({files});
}

struct Planting {
  const char* name;
  // sh run as the other user in the directory; TARGET is a file outside it, RECORD the record's
  // text where the row has one.
  std::string script;
  std::string record;
  int status;                    // the run's exit status
  const char* named;             // what the message on standard error names
  bool newSet;                   // the set is root's new one afterwards; else root's old one
  const char* rootRemoves = "";  // a data file root removes first, for the other user to plant
};

class PlantedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make a second user and run as root";
    user_ = "lottoplant" + std::to_string(::getpid() % 100000);
    const ProcessResult made =
        RunProcess({"useradd", "--no-create-home", "--shell", "/bin/sh", user_});
    if (made.exitStatus != 0) GTEST_SKIP() << "no user can be made here: " << made.err;
    madeUser_ = true;
    const passwd* entry = ::getpwnam(user_.c_str());
    ASSERT_NE(entry, nullptr);
    uid_ = entry->pw_uid;

    char base[] = "/tmp/lotto-planted-XXXXXX";
    ASSERT_NE(::mkdtemp(base), nullptr);
    base_ = base;
    ASSERT_EQ(::chmod(base_.c_str(), 0755), 0);
    target_ = base_ + "/target";
    std::ofstream(target_) << "ROOT'S OWN FILE OUTSIDE\n";
    ASSERT_EQ(::chmod(target_.c_str(), 0644), 0);
    work_ = base_ + "/shared";
    ASSERT_EQ(::mkdir(work_.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(work_.c_str(), 01777), 0);
  }

  void TearDown() override {
    if (!base_.empty()) {
      (void)RunProcess({"pkill", "-KILL", "-u", user_});
      std::error_code ignored;
      fs::remove_all(base_, ignored);
    }
    if (madeUser_) (void)RunProcess({"userdel", user_});
  }

  // Empties the shared directory and plants root's old set there.
  void Fresh() const {
    for (const auto& entry : fs::directory_iterator(work_)) fs::remove_all(entry.path());
    oldfileset::PlantOldFiles(work_);
  }

  ProcessResult AsOtherUser(const std::string& script, const std::string& record) const {
    ProcessOptions options;
    options.directory = work_;
    options.environment = {{"TARGET", target_}, {"RECORD", record}};
    return RunProcess({"runuser", "-u", user_, "--", "sh", "-c", script}, options);
  }

  ProcessResult RunAsRoot() const {
    ProcessOptions options;
    options.withoutTerminal = true;
    options.hangGuardSeconds = 20;
    std::vector<std::string> argv = {LOTTO_SETUP_PATH, "-C", work_};
    const std::vector<std::string> answers =
        questiontable::AnswerOptions(questiontable::kNewYorkSet);
    argv.insert(argv.end(), answers.begin(), answers.end());
    return RunProcess(argv, options);
  }

  std::string user_;
  bool madeUser_ = false;
  uid_t uid_ = 0;
  std::string base_;
  std::string target_;
  std::string work_;
};

TEST_F(PlantedFiles, RootActsOnNothingPlantedEndsInTimeAndNamesTheFile) {
  const std::string backup = ".lotto-setup-old.LOTTO.SET.1";
  std::vector<RecordedFile> forward;
  std::string temporaries;
  for (const DataFile file : DataFilesForRun(oldfileset::kPicks)) {
    const std::string temporary = TemporaryName(file, "1");
    forward.push_back(Listed(file, temporary));
    temporaries.append("printf 'THEIRS\\r\\n' > ").append(temporary);
    temporaries.append(" && chmod 666 ").append(temporary).append(" && ");
  }
  const Planting plants[] = {
      {"a forward record with their open temporaries",
       temporaries + "printf %s \"$RECORD\" > .lotto-setup-commit", RecordText(forward), 0,
       ".lotto-setup-commit", true},
      {"a rollback record naming a backup link out and a backup of theirs",
       "ln -s \"$TARGET\" " + backup +
           " && printf 'THEIR TEXT' > .lotto-setup-old.LOTTO.DEF.1 && chmod 444 "
           ".lotto-setup-old.LOTTO.DEF.1 && printf %s \"$RECORD\" > .lotto-setup-rollback",
       RecordText({Listed(DataFile::kSettings, ".lotto-setup-tmp.LOTTO.SET.1", backup),
                   Listed(DataFile::kDefaultSet, ".lotto-setup-tmp.LOTTO.DEF.1",
                          ".lotto-setup-old.LOTTO.DEF.1"),
                   Listed(DataFile::kTickets1, ".lotto-setup-tmp.TICKET1.LOT.1")}),
       0, ".lotto-setup-rollback", true},
      {"a backup that is a symbolic link out", "ln -s \"$TARGET\" " + backup, "", 0, "", true},
      {"their own backup and temporary",
       "printf X > " + backup + " && printf Y > .lotto-setup-tmp.TICKET1.LOT.1", "", 0, "", true},
      // The lock is the directory's own: a file under the old lock's name is nothing to a run.
      {"a pipe as an earlier version's lock", "mkfifo .lotto-setup-lock", "", 0, "", true},
      {"a pipe as the record", "mkfifo .lotto-setup-commit", "", 0, ".lotto-setup-commit", true},
      {"an earlier version's lock of theirs they hold",
       "touch .lotto-setup-lock && (flock .lotto-setup-lock sleep 60 >/dev/null 2>&1 &) && sleep 1",
       "", 0, "", true},
      {"a data file of theirs with a hard link of theirs",
       "printf 'THEIRS' > their-own && ln their-own LOTTO.SET", "", 0, "", true, "LOTTO.SET"},
  };
  for (const Planting& row : plants) {
    SCOPED_TRACE(row.name);
    Fresh();
    if (*row.rootRemoves != '\0') fs::remove(work_ + "/" + row.rootRemoves);
    const ProcessResult planted = AsOtherUser(row.script, row.record);
    ASSERT_EQ(planted.exitStatus, 0) << planted.err;
    std::vector<std::pair<std::string, Snapshot>> before = {{target_, SnapshotOf(target_)}};
    for (const auto& entry : fs::directory_iterator(work_)) {
      const std::string name = entry.path().filename().string();
      const std::vector<std::string> data = oldfileset::DataFileNamesInOrder();
      if (std::find(data.begin(), data.end(), name) == data.end()) {
        before.emplace_back(entry.path(), SnapshotOf(entry.path()));
      }
    }

    const auto started = std::chrono::steady_clock::now();
    const ProcessResult run = RunAsRoot();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(run.exitStatus, row.status) << run.err;
    if (*row.named != '\0') {
      EXPECT_NE(run.err.find(row.named), std::string::npos) << run.err;
    }

    // Root's set, whole, and root's.
    for (const std::string& name : oldfileset::DataFileNamesInOrder()) {
      const std::string path = work_ + "/" + name;
      struct stat status {};
      ASSERT_EQ(::lstat(path.c_str(), &status), 0) << name;
      EXPECT_TRUE(S_ISREG(status.st_mode)) << name;
      EXPECT_EQ(status.st_uid, 0U) << name;
      EXPECT_EQ(status.st_nlink, 1U) << name;
      const std::string contents = WholeFile(path);
      if (row.newSet) {
        EXPECT_TRUE(oldfileset::IsNewContents(name, contents)) << name;
      } else {
        EXPECT_EQ(contents, oldfileset::OldContents(name)) << name;
      }
    }
    // Everything planted, and the file outside, as it was.
    for (const auto& [path, snapshot] : before) {
      EXPECT_TRUE(SnapshotOf(path) == snapshot) << path << " changed";
    }
    (void)RunProcess({"pkill", "-KILL", "-u", user_});
  }
}

}  // namespace
