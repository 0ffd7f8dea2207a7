// lotto-setup --check run as a script runs it (no terminal), over a table of directories: a fresh
// set of each pick count, an empty directory, each file missing in turn, each kind of wrong line,
// a state name the form refuses, records of this user's and another's, a commit a killed run left
// (before and after the next run finishes it), a directory that cannot be read. Each row gives
// the exact output and status, and in every row the directory is as it was: the same names,
// inodes, contents, modification and change times (and, the check running as the files' owner,
// access times).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GoldenFiles.h"
#include "ProcessRun.h"
#include "datafiles/CommitRecord.h"
#include "datafiles/DataFileNames.h"
#include "support/ListedFiles.h"
#include "support/QuestionTable.h"
#include "support/ScratchDirectory.h"
#include "support/WholeFile.h"
#include "system/posix/LinuxCalls.h"

namespace {

namespace fs = std::filesystem;

// What a name in the directory is, as far as a look could change it.
struct Snapshot {
  ino_t inode = 0;
  mode_t mode = 0;
  uid_t owner = 0;
  timespec modified{};
  timespec changed{};
  timespec accessed{};
  std::string contents;
};

bool SameTime(const timespec& one, const timespec& other) {
  return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
}

// A file's bytes, read without changing its access time where the test may (as the owner or
// root), so that a look's own reading is what the access time tells of.
std::string ContentsAsTheyAre(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOATIME | O_CLOEXEC);
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string contents;
  char buffer[4096];
  for (ssize_t got = 0; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
    contents.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return contents;
}

// Every name in `directory`, and the directory itself as ".".
std::map<std::string, Snapshot> SnapshotOf(const std::string& directory) {
  std::map<std::string, Snapshot> names;
  std::vector<std::string> found = {"."};
  for (const auto& entry : fs::directory_iterator(directory)) {
    found.push_back(entry.path().filename().string());
  }
  for (const std::string& name : found) {
    struct stat status {};
    std::string path = directory;
    path.append("/").append(name);
    if (::lstat(path.c_str(), &status) != 0) continue;
    Snapshot& snapshot = names[name];
    snapshot.inode = status.st_ino;
    snapshot.mode = status.st_mode;
    snapshot.owner = status.st_uid;
    snapshot.modified = status.st_mtim;
    snapshot.changed = status.st_ctim;
    snapshot.accessed = status.st_atim;
    if (S_ISREG(status.st_mode)) snapshot.contents = ContentsAsTheyAre(path);
  }
  return names;
}

// The same names, each the same file with the same bytes and times. Access times count for the
// ordinary files where the look ran as their owner or root, who may keep them.
::testing::AssertionResult Unchanged(const std::map<std::string, Snapshot>& before,
                                     const std::map<std::string, Snapshot>& after,
                                     bool accessTimesKept) {
  std::string names;
  for (const auto& [name, ignored] : after) names += " " + name;
  if (before.size() != after.size()) return ::testing::AssertionFailure() << "now:" << names;
  for (const auto& [name, was] : before) {
    const auto now = after.find(name);
    if (now == after.end()) return ::testing::AssertionFailure() << name << " is gone";
    const Snapshot& is = now->second;
    if (is.inode != was.inode || is.mode != was.mode || is.owner != was.owner) {
      return ::testing::AssertionFailure() << name << " is another file now";
    }
    if (is.contents != was.contents) return ::testing::AssertionFailure() << name << " changed";
    if (!SameTime(is.modified, was.modified) || !SameTime(is.changed, was.changed)) {
      return ::testing::AssertionFailure() << name << ": its times changed";
    }
    if (accessTimesKept && S_ISREG(was.mode) && !SameTime(is.accessed, was.accessed)) {
      return ::testing::AssertionFailure() << name << ": its access time changed";
    }
  }
  return ::testing::AssertionSuccess();
}

using questiontable::PromptOf;

// The settings as a check shows them: each question's prompt and what the form shows for the
// answer that `shown` gives it, then `rest`.
std::vector<std::string> SettingsAnd(const questiontable::Answers& shown,
                                     const std::vector<std::string>& rest) {
  std::vector<std::string> lines;
  lines.reserve(questiontable::kQuestions.size() + rest.size());
  for (std::size_t i = 0; i < questiontable::kQuestions.size(); ++i) {
    lines.push_back(std::string(questiontable::kQuestions[i].prompt) + shown[i]);
  }
  lines.insert(lines.end(), rest.begin(), rest.end());
  return lines;
}

// The output of a check of golden::kSixPicks's set (the New York answers), line by line.
std::vector<std::string> SixPicksFindings() {
  return questiontable::ShownSettings(questiontable::kNewYorkSet,
                                      {
                                          "LOTTO.SET: valid",
                                          "LOTTO.DEF: valid",
                                          "LOTTO.LST: valid",
                                          "DEFAULT.LOT: valid",
                                          "TICKET1.LOT: valid",
                                          "TICKET2.LOT: valid",
                                          "WHEEL.LST: valid",
                                          "set: whole and valid; nothing unfinished",
                                      });
}

// A run's arguments: its seed, then `answers` as options.
std::vector<std::string> SeededAnswers(const char* seed, const questiontable::Answers& answers) {
  std::vector<std::string> arguments = {"--seed", seed};
  const std::vector<std::string> options = questiontable::AnswerOptions(answers);
  arguments.insert(arguments.end(), options.begin(), options.end());
  return arguments;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The six-picks findings with the line about `file` replaced by `findings`, and the verdict on
// the set by `verdict`.
std::string SixPicksWith(
    const std::string& file, const std::vector<std::string>& findings,
    const std::string& verdict = "set: not whole and valid; nothing unfinished") {
  std::vector<std::string> lines;
  for (const std::string& line : SixPicksFindings()) {
    if (line.starts_with(file + ": ")) {
      lines.insert(lines.end(), findings.begin(), findings.end());
    } else if (line.starts_with("set: ")) {
      lines.push_back(verdict);
    } else {
      lines.push_back(line);
    }
  }
  return Joined(lines);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Replaces line `number` (from 1) of the file at `path`, its CR LF kept.
void ReplaceLine(const std::string& path, int number, const std::string& line) {
  std::istringstream lines(WholeFile(path));
  std::string text;
  int at = 0;
  for (std::string each; std::getline(lines, each);) {
    text += (++at == number ? line + "\r" : each) + "\n";
  }
  WriteBytes(path, text);
}

constexpr uid_t kNobody = 65534;

std::string NobodysName() {
  const passwd* nobody = ::getpwuid(kNobody);
  return nobody != nullptr ? nobody->pw_name : "user 65534";
}

// The six-picks findings with `findings` before the verdict, which is `verdict`.
std::string SixPicksBeforeTheVerdict(const std::vector<std::string>& findings,
                                     const std::string& verdict) {
  std::vector<std::string> lines = SixPicksFindings();
  lines.pop_back();
  lines.insert(lines.end(), findings.begin(), findings.end());
  lines.push_back(verdict);
  return Joined(lines);
}

class Check : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reached by other users for the rows that run as one.
    ASSERT_EQ(::chmod(scratch_.String().c_str(), 0755), 0);
    work_ = scratch_.String() + "/work";
    fs::create_directory(work_);
  }

  // A fresh directory holding the set `answers` writes.
  void Fresh(const std::vector<std::string>& answers = golden::kSixPicks) {
    fs::remove_all(work_);
    fs::create_directory(work_);
    std::vector<std::string> argv = {LOTTO_SETUP_PATH};
    argv.insert(argv.end(), answers.begin(), answers.end());
    ProcessOptions options;
    options.directory = work_;
    options.withoutTerminal = true;
    const ProcessResult written = RunProcess(argv, options);
    ASSERT_EQ(written.exitStatus, 0) << written.err;
  }

  [[nodiscard]] ProcessResult RunCheck(const std::vector<std::string>& before = {},
                                       const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> argv = before;
    argv.emplace_back(LOTTO_SETUP_PATH);
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.emplace_back("--check");
    ProcessOptions options;
    options.directory = work_;
    options.withoutTerminal = true;
    return RunProcess(argv, options);
  }

  // The check over the directory as it stands: its output, status, and the directory as before.
  // Access times are kept only where the system can read without touching them (O_NOATIME).
  void ExpectCheck(const std::string& out, int status, bool accessTimesKept = true,
                   const std::vector<std::string>& before = {}) const {
    const std::map<std::string, Snapshot> was = SnapshotOf(work_);
    const ProcessResult result = RunCheck(before);
    EXPECT_EQ(result.out, out);
    EXPECT_EQ(result.exitStatus, status);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(Unchanged(was, SnapshotOf(work_), accessTimesKept && LinuxCallsInUse()));
  }

  [[nodiscard]] std::string In(const std::string& name) const { return work_ + "/" + name; }

  // What runs the check as another user, who may search the directories above but owns nothing.
  [[nodiscard]] static std::vector<std::string> AsNobody() {
    return {"setpriv", "--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody),
            "--clear-groups"};
  }

  ScratchDirectory scratch_{"lotto-check"};
  std::string work_;
};

TEST_F(Check, AFreshSetOfEachPickCountIsWholeAndValid) {
  struct Row {
    const char* name;
    std::vector<std::string> answers;
    std::vector<std::string> findings;
  };
  const Row rows[] = {
      {"six picks", golden::kSixPicks, SixPicksFindings()},
      {"five picks", golden::kFivePicks,
       SettingsAnd({"NEW JERSEY", "55", "5", "No ", "2"},
                   {"LOTTO.SET: valid", "LOTTO.DEF: valid", "LOTTO.LST: valid",
                    "DEFAULT.LOT: valid", "TICKET1.LOT: valid", "TICKET2.LOT: valid",
                    "WHEEL.LST: none, as only a lottery of 6 picks has one",
                    "set: whole and valid; nothing unfinished"})},
      {"seven picks", SeededAnswers("7", {"Québec", "33", "7", "y", "4"}),
       SettingsAnd({"QUéBEC", "33", "7", "Yes", "4"},
                   {"LOTTO.SET: valid", "LOTTO.DEF: valid", "LOTTO.LST: valid",
                    "DEFAULT.LOT: valid", "TICKET1.LOT: valid", "TICKET2.LOT: valid",
                    "WHEEL.LST: none, as only a lottery of 6 picks has one",
                    "set: whole and valid; nothing unfinished"})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fresh(row.answers);
    ExpectCheck(Joined(row.findings), 0);
  }
  // Five picks written over six: the wheel list an earlier set left is kept, as runs keep it.
  Fresh();
  std::vector<std::string> argv = {LOTTO_SETUP_PATH};
  argv.insert(argv.end(), golden::kFivePicks.begin(), golden::kFivePicks.end());
  ProcessOptions options;
  options.directory = work_;
  ASSERT_EQ(RunProcess(argv, options).exitStatus, 0);
  const ProcessResult kept = RunCheck();
  EXPECT_EQ(kept.exitStatus, 0);
  EXPECT_NE(kept.out.find("\nWHEEL.LST: valid, kept from an earlier set (only a lottery of 6 "
                          "picks uses it)\n"),
            std::string::npos)
      << kept.out;
}

TEST_F(Check, AnEmptyDirectoryAndEachFileMissingInTurnAreNamed) {
  ExpectCheck(Joined({"LOTTO.SET: missing", "LOTTO.DEF: missing", "LOTTO.LST: missing",
                      "DEFAULT.LOT: missing", "TICKET1.LOT: missing", "TICKET2.LOT: missing",
                      "WHEEL.LST: none, as only a lottery of 6 picks has one",
                      "set: not whole and valid; nothing unfinished"}),
              1);
  for (const char* file :
       {"LOTTO.DEF", "LOTTO.LST", "DEFAULT.LOT", "TICKET1.LOT", "TICKET2.LOT", "WHEEL.LST"}) {
    SCOPED_TRACE(file);
    Fresh();
    fs::remove(In(file));
    ExpectCheck(SixPicksWith(file, {std::string(file) + ": missing"}), 1);
  }
  // Without the settings nothing says what the tickets should be.
  Fresh();
  fs::remove(In("LOTTO.SET"));
  const std::string notJudged = ": not judged: LOTTO.SET holds no valid number count or pick count";
  ExpectCheck(
      Joined({"LOTTO.SET: missing", "LOTTO.DEF: valid", "LOTTO.LST: valid",
              "DEFAULT.LOT" + notJudged, "TICKET1.LOT" + notJudged, "TICKET2.LOT" + notJudged,
              "WHEEL.LST: valid", "set: not whole and valid; nothing unfinished"}),
      1);
}

TEST_F(Check, EachWrongLineIsNamedWithWhatIsWrong) {
  struct Row {
    const char* name;
    std::function<void(const std::string&)> spoil;  // on the work directory
    const char* file;
    std::vector<std::string> findings;                      // in the place of the file's line
    std::vector<std::pair<int, std::string>> answers = {};  // the settings lines shown instead
    bool ticketsJudged = true;                              // else the ticket files are not judged
  };
  const Row rows[] = {
      {"a number out of range in the settings",
       [](const std::string& work) { ReplaceLine(work + "/LOTTO.SET", 2, "56"); },
       "LOTTO.SET",
       {"LOTTO.SET: line 2: \"56\" is not a number from 33 to 55"},
       {{1, std::string(PromptOf(1)) + "\"56\""}},
       false},
      {"a state name the form refuses",
       [](const std::string& work) { ReplaceLine(work + "/LOTTO.SET", 1, "NY"); },
       "LOTTO.SET",
       {"LOTTO.SET: line 1: \"NY\" is not 4 to 16 characters"},
       {{0, std::string(PromptOf(0)) + "\"NY\""}}},
      {"a state name the form stores otherwise",
       [](const std::string& work) { ReplaceLine(work + "/LOTTO.SET", 1, "New York"); },
       "LOTTO.SET",
       {R"(LOTTO.SET: line 1: "New York" is not as the form stores it ("NEW YORK"))"},
       {{0, std::string(PromptOf(0)) + "\"New York\""}}},
      {"a line too many",
       [](const std::string& work) {
         WriteBytes(work + "/LOTTO.SET", WholeFile(work + "/LOTTO.SET") + "3\r\n");
       },
       "LOTTO.SET",
       {"LOTTO.SET: " + std::to_string(questiontable::kQuestionCount + 1) + " lines, not " +
        std::to_string(questiontable::kQuestionCount)}},
      {"a number out of range on a ticket",
       [](const std::string& work) { ReplaceLine(work + "/TICKET1.LOT", 3, " 1  2  3  4  5 50"); },
       "TICKET1.LOT",
       {"TICKET1.LOT: line 3: 50 is not a number from 1 to 49"}},
      {"a repeated number",
       [](const std::string& work) { ReplaceLine(work + "/DEFAULT.LOT", 1, " 1  2  2  4  5  6"); },
       "DEFAULT.LOT",
       {"DEFAULT.LOT: line 1: 2 is there twice"}},
      {"unsorted numbers",
       [](const std::string& work) { ReplaceLine(work + "/TICKET2.LOT", 5, " 2  1  3  4  5  6"); },
       "TICKET2.LOT",
       {"TICKET2.LOT: line 5: 1 comes after a greater number: not ascending"}},
      {"too few numbers, and not in the columns",
       [](const std::string& work) {
         ReplaceLine(work + "/TICKET1.LOT", 1, " 1  2  3  4  5");
         ReplaceLine(work + "/TICKET1.LOT", 2, "1 2 3 4 5 6");
       },
       "TICKET1.LOT",
       {"TICKET1.LOT: line 1: 5 numbers, not 6",
        "TICKET1.LOT: line 2: \"1 2 3 4 5 6\" is not in the program's columns (two a number, one "
        "blank between)"}},
      {"LF instead of CR LF",
       [](const std::string& work) {
         WriteBytes(work + "/LOTTO.LST", "DEFAULT\nTICKET1\nTICKET2\n");
       },
       "LOTTO.LST",
       {"LOTTO.LST: line 1 ends in LF alone, not CR LF"}},
      {"a truncated file",
       [](const std::string& work) {
         WriteBytes(work + "/TICKET2.LOT", WholeFile(work + "/TICKET2.LOT").substr(0, 40));
       },
       "TICKET2.LOT",
       {"TICKET2.LOT: line 3 has no line end: the file is cut off", "TICKET2.LOT: 3 lines, not 5",
        "TICKET2.LOT: line 3: 1 number, not 6"}},
      {"a list with another name",
       [](const std::string& work) { WriteBytes(work + "/LOTTO.DEF", "DEFAULTS\r\n"); },
       "LOTTO.DEF",
       {R"(LOTTO.DEF: line 1: "DEFAULTS", not "DEFAULT")"}},
      {"an empty wheel list",
       [](const std::string& work) { WriteBytes(work + "/WHEEL.LST", ""); },
       "WHEEL.LST",
       {"WHEEL.LST: empty"}},
      {"a directory in a file's place",
       [](const std::string& work) {
         fs::remove(work + "/LOTTO.LST");
         fs::create_directory(work + "/LOTTO.LST");
       },
       "LOTTO.LST",
       {"LOTTO.LST: a directory, not a file the program writes"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fresh();
    row.spoil(work_);
    std::vector<std::string> lines;
    for (const std::string& line : SixPicksFindings()) {
      const std::string name = line.substr(0, line.find(':'));
      if (line.starts_with("set: ")) {
        lines.emplace_back("set: not whole and valid; nothing unfinished");
      } else if (name == row.file) {
        lines.insert(lines.end(), row.findings.begin(), row.findings.end());
      } else if (!row.ticketsJudged && name.ends_with(".LOT")) {
        lines.push_back(name + ": not judged: LOTTO.SET holds no valid number count or pick count");
      } else {
        lines.push_back(line);
      }
    }
    for (const auto& [at, answer] : row.answers) lines.at(static_cast<std::size_t>(at)) = answer;
    ExpectCheck(Joined(lines), 1);
  }
}

TEST_F(Check, ARecordOfThisUsersIsNamedWithWhatTheNextRunDoesAndLeftoversAreTold) {
  Fresh();
  const std::string record = In(".lotto-setup-commit");
  WriteBytes(record, "lotto-setup commit 2\n");
  ASSERT_EQ(::chmod(record.c_str(), 0644), 0);
  ExpectCheck(SixPicksBeforeTheVerdict(
                  {".lotto-setup-commit: a commit record cut off while it was written, the set "
                   "still the old one: the next run removes it and the files it names"},
                  "set: whole and valid; a commit unfinished"),
              1);
  fs::remove(record);
  WriteBytes(In(".lotto-setup-tmp.TICKET1.LOT.99"), " 1  2");
  ExpectCheck(SixPicksBeforeTheVerdict(
                  {".lotto-setup-tmp.TICKET1.LOT.99: left over by a run that was stopped"},
                  "set: whole and valid; nothing unfinished"),
              0);
}

TEST_F(Check, AnotherUsersRecordIsNamedWithWhoseItIsAndLeftAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give a record to another user";
  Fresh();
  const std::string record = In(".lotto-setup-commit");
  WriteBytes(record,
             FormatCommitRecord({{Listed(DataFile::kSettings, ".lotto-setup-tmp.LOTTO.SET.5")}}));
  ASSERT_EQ(::chown(record.c_str(), kNobody, kNobody), 0);
  ExpectCheck(SixPicksBeforeTheVerdict({".lotto-setup-commit: a commit record of " + NobodysName() +
                                        "'s, not this user's: this user's runs leave it alone"},
                                       "set: whole and valid; a commit unfinished"),
              1);
}

// A run killed outright (strace injects SIGKILL) before its third rename, over an old set of
// another lottery: the check names the commit and the files not yet new; once the next run has
// finished the commit (and failed at its own first write), the set is the killed run's, whole.
TEST_F(Check, ACommitAKilledRunLeftIsNamedBeforeAndNotAfterTheNextRunFinishesIt) {
  if (RunProcess({"sh", "-c", "command -v strace"}).exitStatus != 0) {
    GTEST_SKIP() << "strace is not installed";
  }
  Fresh(golden::kFivePicks);
  std::vector<std::string> argv = {"strace",
                                   "-f",
                                   "-o",
                                   "/dev/null",
                                   "-e",
                                   "trace=renameat",
                                   "-e",
                                   "inject=renameat:signal=SIGKILL:when=3",
                                   LOTTO_SETUP_PATH};
  argv.insert(argv.end(), golden::kSixPicks.begin(), golden::kSixPicks.end());
  ProcessOptions options;
  options.directory = work_;
  options.withoutTerminal = true;
  const ProcessResult killed = RunProcess(argv, options);
  ASSERT_NE(killed.exitStatus, 0) << killed.err;

  std::vector<std::string> before;
  for (const std::string& line : SixPicksFindings()) {
    if (line.starts_with("TICKET") || line.starts_with("DEFAULT")) {
      const std::string name = line.substr(0, line.find(':'));
      for (int number = 1; number <= 5; ++number) {
        before.push_back(name + ": line " + std::to_string(number) + ": 5 numbers, not 6");
      }
    } else if (line.starts_with("WHEEL.LST")) {
      before.emplace_back("WHEEL.LST: missing");
    } else if (line.starts_with("set: ")) {
      before.emplace_back(
          ".lotto-setup-commit: an unfinished commit: the next run rolls it forward, to the new "
          "set");
      before.emplace_back("set: not whole and valid; a commit unfinished");
    } else {
      before.push_back(line);
    }
  }
  ExpectCheck(Joined(before), 1);

  // The next run finishes the commit before anything else, then cannot write a byte.
  std::vector<std::string> nextRun = {"sh", "-c", R"(ulimit -f 0; exec "$0" "$@")",
                                      LOTTO_SETUP_PATH};
  const std::vector<std::string> answers =
      questiontable::AnswerOptions({"ohio", "40", "5", "n", "2"});
  nextRun.insert(nextRun.end(), answers.begin(), answers.end());
  const ProcessResult next = RunProcess(nextRun, options);
  EXPECT_EQ(next.exitStatus, 101) << next.err;
  ExpectCheck(Joined(SixPicksFindings()), 0);
  EXPECT_TRUE(golden::SameFiles(work_, golden::Directory("six-picks")));
}

TEST_F(Check, ADirectoryThatCannotBeReadIsAnErrorAsForTheOptions) {
  // Not a directory, or one that is not there: as -C says of any.
  const ProcessResult notThere = RunCheck({}, {"-C", work_ + "/nowhere"});
  EXPECT_EQ(notThere.exitStatus, 2);
  EXPECT_EQ(notThere.out, "");
  EXPECT_EQ(notThere.err,
            "lotto-setup: -C: \"" + work_ + "/nowhere\": No such file or directory\n");
  WriteBytes(In("FILE"), "");
  const ProcessResult notADirectory = RunCheck({}, {"-C", In("FILE")});
  EXPECT_EQ(notADirectory.exitStatus, 2);
  EXPECT_EQ(notADirectory.err, "lotto-setup: -C: \"" + In("FILE") + "\": Not a directory\n");
  fs::remove(In("FILE"));
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run the check as another user";

  // Searched but not read: the names are reached one by one; nothing can lock or list it. Built
  // with POSIX's calls alone, such a directory is opened only where the system has O_SEARCH.
  Fresh();
  ASSERT_EQ(::chmod(work_.c_str(), 0711), 0);
  if (LinuxCallsInUse()) {
    ExpectCheck(SixPicksBeforeTheVerdict(
                    {"directory: cannot be locked; read twice, and no run changed it in between",
                     "directory: cannot be listed: leftovers and numbered commit records cannot "
                     "be seen"},
                    "set: whole and valid; nothing unfinished"),
                0, false, AsNobody());
  }
  // Not even searched: nothing in it can be reached.
  ASSERT_EQ(::chmod(work_.c_str(), 0700), 0);
  const std::map<std::string, Snapshot> was = SnapshotOf(work_);
  std::vector<std::string> argv = AsNobody();
  argv.insert(argv.end(), {LOTTO_SETUP_PATH, "--check", "-C", work_});
  const ProcessResult unreadable = RunProcess(argv);
  EXPECT_EQ(unreadable.exitStatus, 2);
  EXPECT_EQ(unreadable.out, "");
  EXPECT_EQ(unreadable.err, "lotto-setup: -C: \"" + work_ + "\": Permission denied\n");
  EXPECT_TRUE(Unchanged(was, SnapshotOf(work_), false));

  // The current directory, its owner's, shut to everyone after the check was started in it.
  ASSERT_EQ(::chown(work_.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(work_.c_str(), 0700), 0);
  argv = AsNobody();
  argv.insert(argv.end(), {"sh", "-c", R"(cd "$1" && chmod 0 . && exec "$0" --check)",
                           LOTTO_SETUP_PATH, work_});
  const ProcessResult shut = RunProcess(argv);
  EXPECT_EQ(shut.exitStatus, 2);
  EXPECT_EQ(shut.out, "");
  EXPECT_EQ(shut.err,
            "lotto-setup: --check: cannot open the current directory: Permission denied\n");
}

// A check waits for a run that holds the directory's lock (flock held here as a run holds it),
// says so after about a second as a run does, and reads the set once it is let go; another
// check's shared hold keeps it from nothing, and a run waits for that as for a run; an ending
// signal ends a check's wait.
TEST_F(Check, ACheckWaitsForARunThatHoldsTheLockAndNotForAnotherCheck) {
  if (RunProcess({"sh", "-c", "command -v flock"}).exitStatus != 0) {
    GTEST_SKIP() << "flock is not installed";
  }
  Fresh();
  const auto whileHeld = [this](const std::string& how, int seconds, int limit,
                                const std::string& what = "--check") {
    const std::string check =
        std::string(limit > 0 ? "timeout -s TERM " + std::to_string(limit) + " " : "") + "\"$0\" " +
        what;
    ProcessOptions options;
    options.directory = work_;
    options.hangGuardSeconds = 30;
    // The holder is the sleep itself, with the lock on its descriptor 9.
    return RunProcess({"sh", "-c",
                       "(exec 9<.; flock " + how + " 9; exec sleep " + std::to_string(seconds) +
                           ") & holder=$!; sleep 0.3; " + check +
                           "; status=$?; kill $holder 2>/dev/null; " + "exit $status",
                       LOTTO_SETUP_PATH},
                      options);
  };
  auto started = std::chrono::steady_clock::now();
  const ProcessResult waited = whileHeld("-x", 2, 0);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
  EXPECT_EQ(waited.exitStatus, 0);
  EXPECT_EQ(waited.out, Joined(SixPicksFindings()));
  EXPECT_EQ(waited.err, "lotto-setup: waiting for another run in " + fs::canonical(work_).string() +
                            " to finish\n");

  started = std::chrono::steady_clock::now();
  const ProcessResult shared = whileHeld("-s", 20, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_EQ(shared.exitStatus, 0);
  EXPECT_EQ(shared.out, Joined(SixPicksFindings()));
  EXPECT_EQ(shared.err, "");

  // A run waits for a check's shared hold as for any other.
  started = std::chrono::steady_clock::now();
  std::string answers;
  for (const std::string& argument : questiontable::AnswerOptions({"ohio", "40", "6", "n", "2"})) {
    if (!answers.empty()) answers += ' ';
    answers += ShellQuoted(argument);
  }
  const ProcessResult run = whileHeld("-s", 2, 0, answers);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.err.find("waiting for another run"), std::string::npos) << run.err;

  const std::map<std::string, Snapshot> was = SnapshotOf(work_);
  const ProcessResult ended = whileHeld("-x", 20, 2);
  EXPECT_EQ(ended.exitStatus, 124) << "timeout reports the check it ended: " << ended.err;
  EXPECT_EQ(ended.out, "");
  EXPECT_TRUE(Unchanged(was, SnapshotOf(work_), true));
}

}  // namespace
