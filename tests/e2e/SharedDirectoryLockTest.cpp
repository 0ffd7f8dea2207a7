// Runs of different users in one directory wait for each other: the lock is the directory
// itself (flock), which every user who may write it takes, which nobody can plant, steal or
// leave behind. Two users started together both write their sets, one after the other; a run
// that finds the directory held by another user says so after about a second and waits, and an
// termination signal ends that wait at once with nothing changed, even where an earlier run's
// commit record waits to be finished; whatever another user leaves or holds under the name of an
// earlier version's lock file (.lotto-setup-lock) delays no run and is left as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "DirectoryState.h"
#include "OldFileSet.h"
#include "SharedDirectory.h"
#include "TmuxSession.h"
#include "system/posix/TerminationSignals.h"

namespace {

using namespace std::chrono_literals;
namespace ds = directorystate;

// Pairs of runs of two users started together.
constexpr int kPairs = 25;
// A run that waits says so after about a second; one that has not said so by then never will.
constexpr auto kNoticeDeadline = 5s;
// A termination signal ends a wait at once: well within this.
constexpr auto kEndOfWait = 2s;
constexpr const char* kOldLockFile = ".lotto-setup-lock";

using SharedDirectoryLock = SharedDirectoryTest;

// The owners of the data files there are.
std::set<uid_t> OwnersIn(const std::string& directory) {
  std::set<uid_t> owners;
  for (const std::string& name : oldfileset::DataFileNamesInOrder()) {
    struct stat status {};
    const std::filesystem::path path = std::filesystem::path(directory) / name;
    if (::lstat(path.c_str(), &status) == 0) owners.insert(status.st_uid);
  }
  return owners;
}

TEST_F(SharedDirectoryLock, TwoUsersStartedTogetherBothWriteTheirSetsOneAfterTheOther) {
  MakeGroupDirectory();
  for (int pair = 0; pair < kPairs && !HasFailure(); ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    const bool aliceFirst = pair % 2 == 0;
    const auto first = Start(aliceFirst ? Alice() : Bob(), aliceFirst ? kAliceNew : kBobsSet);
    const auto second = Start(aliceFirst ? Bob() : Alice(), aliceFirst ? kBobsSet : kAliceNew);
    const ProcessResult firstResult = first->Wait();
    const ProcessResult secondResult = second->Wait();
    EXPECT_EQ(firstResult.exitStatus, 0) << firstResult.err;
    EXPECT_EQ(secondResult.exitStatus, 0) << secondResult.err;
    // The set of whichever went second, all of it, and all of it that user's.
    EXPECT_TRUE(HoldsOneOf({&kAliceNew, &kBobsSet}));
    const std::set<uid_t> writer = {HoldsSet(kAliceNew) ? Alice().uid : Bob().uid};
    EXPECT_EQ(OwnersIn(work_), writer);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
}

// Ended by `signal`, as a shell tells it (status 128 + n): by the signal itself, raised again
// once the run has put everything back, or by exiting with 128 + n.
::testing::AssertionResult EndedBy(int signal, const ProcessResult& result) {
  if (result.signal == signal || result.exitStatus == 128 + signal) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "status " << result.exitStatus << ", signal " << result.signal << ": " << result.err;
}

// What a run that finds the directory held said and did: whether it said it waits (before it
// ended, if it ended), and, where it waited, how soon SIGTERM ended it.
struct EndedWait {
  ProcessResult result;
  bool saidItWaits = false;
  std::chrono::steady_clock::duration endedWithin{};
};

EndedWait EndWhileWaiting(StartedProcess& run, const std::string& notice) {
  EndedWait ended;
  (void)TmuxSession::WaitUntil(
      [&] { return run.ErrSoFar().find(notice) != std::string::npos || run.HasExited(); },
      kNoticeDeadline);
  ended.saidItWaits = run.ErrSoFar().find(notice) != std::string::npos;
  const auto signalled = std::chrono::steady_clock::now();
  run.Signal(SIGTERM);
  ended.result = run.Wait();
  ended.endedWithin = std::chrono::steady_clock::now() - signalled;
  return ended;
}

struct Waiter {
  const char* name;
  bool root;  // else alice, who shares the directory's group with bob
};

void PrintTo(const Waiter& row, std::ostream* out) {
  *out << row.name;
}

class DirectoryHeldByBob : public SharedDirectoryTest,
                           public ::testing::WithParamInterface<Waiter> {
 protected:
  [[nodiscard]] const TestUser& Waiting() const { return GetParam().root ? Root() : Alice(); }
};

TEST_P(DirectoryHeldByBob, IsWaitedForWithTheNoticeAndThenTheSetIsWritten) {
  MakeGroupDirectory();
  auto holder = Hold(Bob(), work_);
  ASSERT_NE(holder, nullptr);
  const auto run = Start(Waiting(), kAliceNew);
  (void)TmuxSession::WaitUntil(
      [&] {
        return run->ErrSoFar().find(WaitingNotice()) != std::string::npos || run->HasExited();
      },
      kNoticeDeadline);
  EXPECT_FALSE(run->HasExited()) << "it did not wait: " << run->ErrSoFar();
  EXPECT_NE(run->ErrSoFar().find(WaitingNotice()), std::string::npos) << run->ErrSoFar();
  holder.reset();
  const ProcessResult result = run->Wait();
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_TRUE(HoldsSet(kAliceNew));
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// One run for each termination signal, all waiting at once; each is sent its signal once all of
// them say they wait.
TEST_P(DirectoryHeldByBob, EveryTerminationSignalEndsTheWaitAtOnceWithNothingWritten) {
  MakeGroupDirectory();
  const auto holder = Hold(Bob(), work_);
  ASSERT_NE(holder, nullptr);
  const ds::State before = ds::StateOf(work_);
  const std::vector<int> signals = TerminationSignals();
  std::vector<std::unique_ptr<StartedProcess>> runs(signals.size());
  for (auto& run : runs) run = Start(Waiting(), kAliceNew);
  const auto saysItWaits = [&](StartedProcess& run) {
    return run.ErrSoFar().find(WaitingNotice()) != std::string::npos;
  };
  (void)TmuxSession::WaitUntil(
      [&] {
        return std::all_of(runs.begin(), runs.end(),
                           [&](const auto& run) { return saysItWaits(*run) || run->HasExited(); });
      },
      kNoticeDeadline + kNoticeDeadline);
  std::vector<bool> waited(runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    waited[i] = saysItWaits(*runs[i]) && !runs[i]->HasExited();
  }
  const auto signalled = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < runs.size(); ++i) runs[i]->Signal(signals[i]);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(std::string("signal ") + std::to_string(signals[i]) + ", " +
                 ::strsignal(signals[i]));
    const ProcessResult result = runs[i]->Wait();
    EXPECT_TRUE(waited[i]) << "it did not wait: " << result.err;
    EXPECT_TRUE(EndedBy(signals[i], result));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, kEndOfWait);
  EXPECT_TRUE(ds::Unchanged(before, ds::StateOf(work_)));
}

INSTANTIATE_TEST_SUITE_P(Waiters, DirectoryHeldByBob,
                         ::testing::Values(Waiter{"AliceOfTheSameGroup", false},
                                           Waiter{"Root", true}),
                         [](const auto& row) { return std::string(row.param.name); });

// alice's run that failed halfway left its commit record; bob holds the directory (and, as an
// earlier version did, a lock file of his). alice's next run waits and is ended while it waits:
// it has not touched the record, her files or his.
TEST_F(SharedDirectoryLock, ARunEndedWhileItWaitsChangesNothingThoughARecordWasLeft) {
  MakeGroupDirectory();
  ASSERT_EQ(Run(Alice(), kAliceOld).exitStatus, 0);
  const ProcessResult failed = RunInjected(Alice(), kAliceFailed, kRenamesRefusedFromTheFourth);
  ASSERT_NE(failed.err.find("run lotto-setup again"), std::string::npos) << failed.err;
  ASSERT_EQ(Shell(Bob(), std::string(": > ") + kOldLockFile).exitStatus, 0);
  const auto holdsFile = Hold(Bob(), kOldLockFile);
  const auto holdsDirectory = Hold(Bob(), work_);
  ASSERT_NE(holdsFile, nullptr);
  ASSERT_NE(holdsDirectory, nullptr);
  const ds::State before = ds::StateOf(work_);

  const auto run = Start(Alice(), kAliceNew);
  const EndedWait ended = EndWhileWaiting(*run, WaitingNotice());
  EXPECT_TRUE(ended.saidItWaits) << ended.result.err;
  EXPECT_TRUE(EndedBy(SIGTERM, ended.result));
  EXPECT_LT(ended.endedWithin, kEndOfWait);
  EXPECT_TRUE(ds::Unchanged(before, ds::StateOf(work_)));
}

// What another user may leave at the name of the lock file of earlier versions.
enum class PlantedLock {
  kHerFileHeld,        // mallory's file, which she holds (flock)
  kHerFileLeft,        // mallory's file, held by nobody, as a crashed run left it
  kRootsFileSheHolds,  // root's file, an earlier run's, that she opened and holds
  kHerLinkOut,         // her symbolic link to a file of root's outside the directory
  kHerDirectory,       // a directory of hers
};

struct PlantedLockRow {
  const char* name;
  PlantedLock kind;
};

void PrintTo(const PlantedLockRow& row, std::ostream* out) {
  *out << row.name;
}

class PlantedLockFile : public SharedDirectoryTest,
                        public ::testing::WithParamInterface<PlantedLockRow> {};

// Root's run and bob's, each in turn, in a sticky directory everyone may write, over whatever
// mallory put at the old lock's name: neither waits, both write their sets, and what she put
// there, and the file outside, are as they were.
TEST_P(PlantedLockFile, DelaysNoRunAndIsLeftAsItWas) {
  MakeStickyDirectory();
  const std::string outside = base_ + "/outside";
  ASSERT_EQ(Shell(Root(), "printf 'ROOT ONLY\\n' > " + ShellQuoted(outside)).exitStatus, 0);
  const std::string lock = ShellQuoted(kOldLockFile);
  std::unique_ptr<StartedProcess> holder;
  switch (GetParam().kind) {
    case PlantedLock::kHerFileHeld:
      ASSERT_EQ(Shell(Mallory(), ": > " + lock).exitStatus, 0);
      holder = Hold(Mallory(), kOldLockFile);
      ASSERT_NE(holder, nullptr);
      break;
    case PlantedLock::kHerFileLeft:
      ASSERT_EQ(Shell(Mallory(), ": > " + lock).exitStatus, 0);
      break;
    case PlantedLock::kRootsFileSheHolds:
      ASSERT_EQ(Shell(Root(), ": > " + lock + " && chmod 644 " + lock).exitStatus, 0);
      holder = Hold(Mallory(), kOldLockFile);
      ASSERT_NE(holder, nullptr);
      break;
    case PlantedLock::kHerLinkOut:
      ASSERT_EQ(Shell(Mallory(), "ln -s " + ShellQuoted(outside) + " " + lock).exitStatus, 0);
      break;
    case PlantedLock::kHerDirectory:
      ASSERT_EQ(Shell(Mallory(), "mkdir " + lock).exitStatus, 0);
      break;
  }
  const ds::Entry planted = ds::EntryOf(work_ + "/" + kOldLockFile);
  const ds::Entry outsideBefore = ds::EntryOf(outside);

  for (const TestUser* user : {&Root(), &Bob()}) {
    SCOPED_TRACE(user->name);
    // bob may not replace root's files in a sticky directory: each run has it to itself.
    for (const std::string& name : oldfileset::DataFileNamesInOrder())
      std::filesystem::remove(work_ + "/" + name);
    const ProcessResult result = Run(*user, kBobsSet);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err.find(WaitingNotice()), std::string::npos) << result.err;
    EXPECT_TRUE(HoldsSet(kBobsSet));
    EXPECT_EQ(Leftovers(), std::vector<std::string>{kOldLockFile});
    EXPECT_TRUE(ds::EntryOf(work_ + "/" + kOldLockFile) == planted) << "the planted lock changed";
    EXPECT_TRUE(ds::EntryOf(outside) == outsideBefore) << "the file outside changed";
  }
}

INSTANTIATE_TEST_SUITE_P(
    WhatStandsThere, PlantedLockFile,
    ::testing::Values(PlantedLockRow{"HerFileThatSheHolds", PlantedLock::kHerFileHeld},
                      PlantedLockRow{"HerFileThatNobodyHolds", PlantedLock::kHerFileLeft},
                      PlantedLockRow{"RootsOldFileThatSheHolds", PlantedLock::kRootsFileSheHolds},
                      PlantedLockRow{"HerSymbolicLinkOut", PlantedLock::kHerLinkOut},
                      PlantedLockRow{"HerDirectory", PlantedLock::kHerDirectory}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
