// A directory that real users of this system share, made for one test: alice and bob, who share
// a group, in a directory of that group (2775, set-group-ID, each run with umask 002, as a team
// shares one); mallory, who shares nothing with them, in a directory everyone may write (1777,
// sticky, as /tmp); and root. The users and the group get names unique to the test process
// ("lotto-alice-4711"), so that two test runs on one machine at once never meet, and are removed
// with every process of theirs when the test ends. The tests need root to make them and skip
// themselves (with the reason) without it.
//
// The program is copied beside the directory, where every user may run it. Every run is given
// every answer and a seed, so every set it writes is known byte for byte: each known set is
// written once by root into a directory of its own, and the work directory's data files are
// compared with it. A run fails where a test wants it to through strace's fault injection on
// the real system calls (the program's renames refused, say).
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ProcessRun.h"
#include "support/QuestionTable.h"

struct TestUser {
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;  // the user's own group
};

// A run's answers and seed (every one picks six numbers, so every run writes all seven data
// files), and a name for the set they write.
struct KnownSet {
  const char* name;
  std::vector<std::string> arguments;
};

// A set's arguments: its seed, then its answers as options.
inline KnownSet Known(const char* name, const char* seed, const questiontable::Answers& answers) {
  std::vector<std::string> arguments = {"--seed", seed};
  const std::vector<std::string> options = questiontable::AnswerOptions(answers);
  arguments.insert(arguments.end(), options.begin(), options.end());
  return {name, arguments};
}

inline const KnownSet kAliceOld =
    Known("alice's old set", "11", {"new york", "49", "6", "yes", "3"});
inline const KnownSet kAliceFailed =
    Known("alice's failed set", "12", {"ohio", "40", "6", "no", "2"});
inline const KnownSet kAliceNew = Known("alice's new set", "13", {"iowa", "55", "6", "yes", "4"});
inline const KnownSet kAliceOther =
    Known("alice's other set", "14", {"utah", "38", "6", "no", "3"});
inline const KnownSet kBobsSet = Known("bob's set", "21", {"texas", "45", "6", "no", "3"});
inline const KnownSet kRootOld = Known("root's old set", "31", {"maine", "36", "6", "yes", "2"});
inline const KnownSet kRootFailed =
    Known("root's failed set", "32", {"idaho", "50", "6", "no", "4"});
inline const KnownSet kRootNew = Known("root's new set", "33", {"kansas", "44", "6", "yes", "3"});

// strace options that make a run fail partway through its commit. Calls are counted per system
// call, so each holds for whichever of the rename calls the program uses.
//
// From the fourth rename on every rename is refused: three new files are in place, the rest
// cannot go, and neither can anything that would roll the three back, so the run leaves its
// commit record for the next run.
inline const std::vector<std::string> kRenamesRefusedFromTheFourth = {
    "-e", "inject=rename,renameat,renameat2:error=EIO:when=4+"};
// The fourth rename is refused and no name can be removed: the rollback puts back what a rename
// can put back, but neither its record nor the temporaries nor (on a first run) the new files
// placed can go, so the run leaves a rollback record for the next run.
inline const std::vector<std::string> kFourthRenameRefusedNothingRemoved = {
    "-e", "inject=rename,renameat,renameat2:error=EIO:when=4", "-e",
    "inject=unlink,unlinkat:error=EIO"};

enum class RunLimit {
  kNone,
  // A file-size limit of nothing (ulimit -f 0): a run finishes whatever it takes up from an
  // earlier run, then fails at its first write (101), so what it leaves is what it took up.
  // Its standard output joins its standard error, and the process started is a shell's.
  kNoRoomToWrite,
};

inline constexpr int kExitFileTooLarge = 101;
inline constexpr int kExitAccessDenied = 5;

class SharedDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the work directory: the group's, 2775, or everyone's with the sticky bit, 1777.
  void MakeGroupDirectory();
  void MakeStickyDirectory();

  [[nodiscard]] const TestUser& Alice() const { return users_.at(0); }
  [[nodiscard]] const TestUser& Bob() const { return users_.at(1); }
  [[nodiscard]] const TestUser& Mallory() const { return users_.at(2); }
  [[nodiscard]] static const TestUser& Root();

  // `command` as `user` runs it (setpriv), in the user's groups, with umask 002 and no core
  // dumps (which would land in the directory the test looks at).
  [[nodiscard]] static std::vector<std::string> As(const TestUser& user,
                                                   const std::vector<std::string>& command);
  // The program's command line for `set`, as `user`, under `limit`.
  [[nodiscard]] std::vector<std::string> ProgramAs(const TestUser& user, const KnownSet& set,
                                                   RunLimit limit = RunLimit::kNone) const;

  // The program run in the work directory as `user` with `set`'s answers, without a terminal.
  ProcessResult Run(const TestUser& user, const KnownSet& set,
                    RunLimit limit = RunLimit::kNone) const;
  [[nodiscard]] std::unique_ptr<StartedProcess> Start(const TestUser& user, const KnownSet& set,
                                                      RunLimit limit = RunLimit::kNone) const;
  // The same run under strace with `injections` (into calls on names or of the stat family);
  // those calls traced into `trace`.
  ProcessResult RunInjected(const TestUser& user, const KnownSet& set,
                            const std::vector<std::string>& injections,
                            const std::string& trace = "/dev/null") const;
  // sh `script` run as `user` in the work directory.
  ProcessResult Shell(const TestUser& user, const std::string& script) const;
  // `user` holding the flock of `path` (a directory or a file that is there; flock(1) on a
  // descriptor opened for reading) until the holder goes, started once held; null (a failure
  // recorded) when it never came to hold it.
  [[nodiscard]] std::unique_ptr<StartedProcess> Hold(const TestUser& user,
                                                     const std::string& path) const;

  // The work directory's data files are `set`'s, every one, byte for byte.
  ::testing::AssertionResult HoldsSet(const KnownSet& set);
  // ... one of `sets`; otherwise says whose each data file is.
  ::testing::AssertionResult HoldsOneOf(std::initializer_list<const KnownSet*> sets);
  // Each data file there is, by name: its inode and its bytes, what a run that replaces it or
  // moves another file onto its name changes.
  using Identities = std::map<std::string, std::pair<ino_t, std::string>>;
  [[nodiscard]] Identities DataFileIdentities() const;
  // The data files are `before`'s, every one the same file with the same bytes, and no other;
  // otherwise which were removed, replaced or made.
  [[nodiscard]] ::testing::AssertionResult SameDataFiles(const Identities& before) const;
  // The program's own names in the work directory, sorted.
  [[nodiscard]] std::vector<std::string> Leftovers() const;
  // Removes everything in the work directory (as root: the test's own tidying, not a run's).
  void Empty() const;

  // Marks `name` in the work directory immutable or append-only (FS_IMMUTABLE_FL, ...), or
  // binds a file over it; skips the test where the system refuses. Undone when the test ends.
  void MarkFile(const std::string& name, int flag);
  void BindOver(const std::string& name);
  // Lets anyone hard-link anyone's file (fs.protected_hardlinks=0) until RestoreHardLinks, or
  // the test's end; skips the test where that cannot be set.
  void AllowHardLinksToOthersFiles();
  void RestoreHardLinks();

  // The notice of a run that waits for another in the work directory.
  [[nodiscard]] std::string WaitingNotice() const;

  std::string base_;  // 0755, holding the program, the known sets and the work directory
  std::string program_;
  std::string work_;

 private:
  // The directory of `set`'s files as a run writes them, made the first time.
  const std::string& Reference(const KnownSet& set);

  std::vector<TestUser> users_;
  std::string group_;
  bool madeGroup_ = false;
  std::map<std::string, std::string> references_;
  std::vector<std::string> flagged_;
  std::vector<std::string> mounted_;
  std::string hardLinksBefore_;
};
