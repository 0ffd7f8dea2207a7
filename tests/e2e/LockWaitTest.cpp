// A run that finds the directory locked by another run waits for it, says so on standard error
// after about a second, and then writes its set; a wait that goes on ends with the run when an
// termination signal comes; a lock file an earlier version left, held or not, keeps no run waiting.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "OldFileSet.h"
#include "ProcessRun.h"
#include "support/WholeFile.h"

namespace {

namespace fs = std::filesystem;

class LockWait : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RunProcess({"sh", "-c", "command -v flock"}).exitStatus != 0) {
      GTEST_SKIP() << "flock is not installed";
    }
    char base[] = "/tmp/lotto-lockwait-XXXXXX";
    ASSERT_NE(::mkdtemp(base), nullptr);
    work_ = base;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!work_.empty()) fs::remove_all(work_, ignored);
  }

  // The run under `sh` after another holder took the lock of `held` (the directory, or a file in
  // it) for `seconds`; `limit` ends the run by SIGTERM after that long (0: never).
  [[nodiscard]] ProcessResult RunWhileHeld(int seconds, int limit,
                                           const std::string& held = ".") const {
    std::string run =
        std::string(limit > 0 ? "timeout -s TERM " + std::to_string(limit) + " " : "") + "\"$0\"";
    for (const std::string& argument : questiontable::AnswerOptions(questiontable::kOhioSet)) {
      run.append(" ").append(ShellQuoted(argument));
    }
    ProcessOptions options;
    options.directory = work_;
    options.hangGuardSeconds = 30;
    // The holder is the sleep itself, with the lock on its descriptor 9: its pid ends it.
    return RunProcess({"sh", "-c",
                       "umask 022; [ " + held + " = . ] || : > " + held + "; (exec 9<" + held +
                           "; flock 9; exec sleep " + std::to_string(seconds) +
                           ") & echo $! > holder.pid; sleep 0.3; " + run,
                       LOTTO_SETUP_PATH},
                      options);
  }

  std::string work_;
};

TEST_F(LockWait, ARunWaitsForTheHolderAndSaysSoAfterASecond) {
  const auto started = std::chrono::steady_clock::now();
  const ProcessResult result = RunWhileHeld(3, 0);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.err, "lotto-setup: waiting for another run in " + fs::canonical(work_).string() +
                            " to finish\n");
  EXPECT_TRUE(oldfileset::IsNewContents("LOTTO.LST", WholeFile(work_ + "/LOTTO.LST")));
}

TEST_F(LockWait, ATerminationSignalEndsTheWait) {
  const auto started = std::chrono::steady_clock::now();
  const ProcessResult result = RunWhileHeld(20, 2);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_EQ(result.exitStatus, 124) << "timeout reports the run it ended: " << result.err;
  EXPECT_NE(result.err.find("waiting for another run"), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(work_ + "/LOTTO.SET"));
  const std::string holder = WholeFile(work_ + "/holder.pid");
  ASSERT_FALSE(holder.empty());
  (void)::kill(std::stoi(holder), SIGKILL);
}

TEST_F(LockWait, AHeldLockFileOfAnEarlierVersionKeepsNoRunWaiting) {
  const ProcessResult result = RunWhileHeld(20, 10, ".lotto-setup-lock");
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(oldfileset::IsNewContents("LOTTO.LST", WholeFile(work_ + "/LOTTO.LST")));
  // Not this run's to remove: it may be an earlier version's run that holds it.
  EXPECT_TRUE(fs::exists(work_ + "/.lotto-setup-lock"));
  const std::string holder = WholeFile(work_ + "/holder.pid");
  ASSERT_FALSE(holder.empty());
  (void)::kill(std::stoi(holder), SIGKILL);
}

}  // namespace
