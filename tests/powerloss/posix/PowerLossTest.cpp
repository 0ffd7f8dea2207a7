// The power-loss test: the real program's file-system calls, recorded with strace for four runs
// (a first run in an empty directory, a run replacing a set, a run that finds the record of a run
// killed in the middle of its renames, a run whose rename is refused and that rolls back), turned
// into operations on the directory (DiskOperations.h); every state a power loss during the run may
// leave under the weak model and the ext4 one (CrashStates.h) laid out as a real directory; and in
// each a real run of the program that finishes whatever it finds (under a file-size limit of
// nothing, so that it then fails at its own first write and leaves the set as recovery made it),
// after which the data files must be wholly one set a run intended, byte for byte (the set before,
// or a set one of the runs wrote, as real runs with the same seeds write it), and a following
// whole run must write its own set and leave nothing behind. A record cut off at every byte, and
// one whose tail is zeros, must be recovered to a whole set as well.
//
// Where checking every state takes too long for CI, a fixed sample is checked
// (LOTTO_POWERLOSS_EXHAUSTIVE=1 checks them all); each case prints how many states there are and
// how many were checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CrashStates.h"
#include "DirectoryImage.h"
#include "DiskOperations.h"
#include "ProgramRuns.h"
#include "StraceLog.h"
#include "datafiles/DataFileNames.h"
#include "support/Sanitizers.h"
#include "support/ScratchDirectory.h"

void PrintTo(CrashModel model, std::ostream* out) {
  *out << CrashModelName(model) << " model";
}

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = LOTTO_SETUP_PATH;
// States checked per run and model in an ordinary run, and torn records per record (every one of
// these records); a twentieth of them under the sanitizers, whose program starts and runs under
// strace far more slowly.
constexpr std::size_t kSampledStates = kSanitized ? 200 : 4000;
constexpr std::size_t kSampledTornRecords = kSanitized ? 100 : 2000;
constexpr std::size_t kShownBadStates = 3;
constexpr int kWriteFault = 160;
// Whichever rename call the program makes.
constexpr const char* kRenames = "/^rename(at2?)?$";

// The runs: each its own answers and seed, so that every set is known byte for byte. The one that
// replaces a set picks five, so that the old WHEEL.LST stays beside the new set; the one that
// finds a record picks seven.
const RunAnswers kFirstSet{.answers = {"ohio", "49", "6", "n", "3"}, .seed = 1001};
const RunAnswers kReplacingSet{.answers = {"new york", "40", "5", "y", "2"}, .seed = 2002};
const RunAnswers kKilledSet{.answers = {"texas", "55", "6", "y", "4"}, .seed = 3003};
const RunAnswers kAfterKilledSet{.answers = {"maine", "33", "7", "n", "2"}, .seed = 4004};
const RunAnswers kRolledBackSet{.answers = {"iowa", "45", "6", "y", "3"}, .seed = 5005};
// The run that recovers each crash state, and the whole run after it.
const RunAnswers kRecoveringRun{.answers = {"utah", "50", "6", "n", "3"}, .seed = 9009};

bool Exhaustive() {
  const char* value = std::getenv("LOTTO_POWERLOSS_EXHAUSTIVE");
  return value != nullptr && std::string(value) == "1";
}

unsigned Workers() {
  if (const char* value = std::getenv("LOTTO_POWERLOSS_JOBS")) {
    return std::max(1, std::atoi(value));
  }
  return Exhaustive() ? std::max(1U, std::thread::hardware_concurrency()) : 2U;
}

bool IsRecordName(const std::string& name) {
  return name.starts_with(".lotto-setup-commit") || name.starts_with(".lotto-setup-rollback");
}

// Every data file's bytes, or none where it is absent.
using DataSet = std::map<std::string, std::optional<std::string>>;

// A set the directory may wholly hold after a crash, and what it is.
struct IntendedSet {
  std::string name;
  DataSet files;
};

DataSet DataFilesOf(const DirectoryImage& image) {
  DataSet set;
  for (const DataFile file : AllDataFiles()) {
    const std::string name = DataFileName(file);
    const auto found = image.names.find(name);
    if (found == image.names.end()) {
      set[name] = std::nullopt;
    } else {
      set[name] = image.inodes.at(found->second).bytes;
    }
  }
  return set;
}

std::vector<std::string> LeftoversOf(const DirectoryImage& image) {
  std::vector<std::string> names;
  for (const auto& entry : image.names) {
    if (entry.first.starts_with(".lotto-setup")) names.push_back(entry.first);
  }
  return names;
}

std::string Described(const DataSet& set, const std::vector<IntendedSet>& intended) {
  std::string text;
  for (const auto& [name, bytes] : set) {
    text += "    " + name + ": ";
    if (!bytes) {
      text += "absent";
    } else {
      std::string whose;
      for (const IntendedSet& candidate : intended) {
        if (candidate.files.at(name) == bytes) {
          whose += (whose.empty() ? "as in " : ", ") + candidate.name;
        }
      }
      text += std::to_string(bytes->size()) + " bytes, " + (whose.empty() ? "in no set" : whose);
    }
    text += "\n";
  }
  return text;
}

// The set `answers` writes over `before`, made by a real run.
DataSet SetWrittenOver(const DirectoryImage& before, const RunAnswers& answers) {
  const ScratchDirectory work("lotto-powerloss-set", InMemoryTemporaryDirectory());
  MaterialiseImage(before, work.Path());
  const ProgramOutcome run = RunInDirectory(ProgramArguments(kProgram, answers), work.Path());
  if (run.exitStatus != 0) throw std::runtime_error("a run making a set failed: " + run.err);
  return DataFilesOf(SnapshotDirectory(work.Path()));
}

DirectoryImage ImageOf(const DataSet& set) {
  DirectoryImage image;
  int inode = 0;
  for (const auto& [name, bytes] : set) {
    if (!bytes) continue;
    image.names[name] = inode;
    image.inodes[inode++] =
        ImageFile{ImageFile::Kind::kFile, *bytes, 0644, ::geteuid(), ::getegid()};
  }
  return image;
}

enum class TracedKind { kFirstRun, kReplacingRun, kFindingARecord, kRollingBack };

// Each run's words in the output and its name in the test's.
struct TracedKindNames {
  TracedKind kind;
  const char* title;
  const char* testName;
};
constexpr TracedKindNames kTracedKindNames[] = {
    {TracedKind::kFirstRun, "first run", "FirstRun"},
    {TracedKind::kReplacingRun, "replacing a set", "ReplacingASet"},
    {TracedKind::kFindingARecord, "finding a crashed run's record", "FindingARecord"},
    {TracedKind::kRollingBack, "rolling back", "RollingBack"},
};

const TracedKindNames& NamesOf(TracedKind kind) {
  for (const TracedKindNames& names : kTracedKindNames) {
    if (names.kind == kind) return names;
  }
  throw std::logic_error("a traced run without names");
}

const char* TitleOf(TracedKind kind) {
  return NamesOf(kind).title;
}

std::string TestNameOf(TracedKind kind) {
  return NamesOf(kind).testName;
}

// Shown in test listings by their names rather than as raw bytes.
void PrintTo(TracedKind kind, std::ostream* out) {
  *out << TitleOf(kind);
}

struct RecordedRun {
  TracedRun run;
  std::vector<IntendedSet> intended;
  DataSet following;  // what the whole run after recovery writes
};

// Lays `before` out on the disk, runs `answers` there under strace (with `inject`), and turns the
// trace into operations, checking that they lead to exactly what the directory holds afterwards.
TracedRun Record(const DirectoryImage& before, const RunAnswers& answers,
                 const std::vector<std::string>& inject, int expectedStatus) {
  // On the disk of the system's temporary directory, where the program's flushes are real.
  const ScratchDirectory work("lotto-powerloss-trace");
  const std::string directory = fs::canonical(work.Path()).string();
  MaterialiseImage(before, directory);
  const std::string log = directory + ".strace";
  std::vector<std::string> argv = {"strace", "-f", "-y", "-s", "65536", "-X", "raw", "-o", log};
  argv.insert(argv.end(), inject.begin(), inject.end());
  argv.emplace_back("--");
  const std::vector<std::string> program = ProgramArguments(kProgram, answers);
  argv.insert(argv.end(), program.begin(), program.end());
  // A leak checker cannot run in a traced process: the sanitizers' program would end with 1.
  const ProgramOutcome traced =
      RunInDirectory(argv, directory, false, {"ASAN_OPTIONS=detect_leaks=0"});
  std::ifstream file(log);
  std::stringstream output;
  output << file.rdbuf();
  fs::remove(log);
  if (traced.exitStatus != expectedStatus) {
    throw std::runtime_error("the traced run ended with " + std::to_string(traced.exitStatus) +
                             ", not " + std::to_string(expectedStatus) + ": " + traced.err);
  }
  DirectoryImage modelled;
  TracedRun run = TraceDiskOperations(ParseTrace(output.str(), directory), directory, before, 022,
                                      ::geteuid(), ::getegid(), &modelled);
  const DirectoryImage real = SnapshotDirectory(directory);
  if (FingerprintOf(modelled) != FingerprintOf(real)) {
    throw std::runtime_error(
        "the operations traced do not lead to what the directory holds:\n"
        "modelled:\n" +
        DescribeImage(modelled) + "real:\n" + DescribeImage(real));
  }
  return run;
}

RecordedRun RecordRun(TracedKind kind) {
  const DirectoryImage empty;
  const DataSet first = SetWrittenOver(empty, kFirstSet);
  const DirectoryImage firstImage = ImageOf(first);
  RecordedRun recorded;
  recorded.following = SetWrittenOver(empty, kRecoveringRun);
  switch (kind) {
    case TracedKind::kFirstRun:
      recorded.run = Record(empty, kFirstSet, {}, 0);
      recorded.intended = {{"no set", DataFilesOf(empty)}, {"the run's set", first}};
      break;
    case TracedKind::kReplacingRun:
      recorded.run = Record(firstImage, kReplacingSet, {}, 0);
      recorded.intended = {{"the set before", first},
                           {"the run's set", SetWrittenOver(firstImage, kReplacingSet)}};
      break;
    case TracedKind::kFindingARecord: {
      // A run killed at its third rename leaves a whole record and the set half replaced.
      const ScratchDirectory crashed("lotto-powerloss-killed");
      MaterialiseImage(firstImage, crashed.Path());
      std::vector<std::string> argv = {"strace",
                                       "-o",
                                       "/dev/null",
                                       "-e",
                                       std::string("inject=") + kRenames + ":signal=SIGKILL:when=3",
                                       "--"};
      const std::vector<std::string> program = ProgramArguments(kProgram, kKilledSet);
      argv.insert(argv.end(), program.begin(), program.end());
      const ProgramOutcome killed = RunInDirectory(argv, crashed.Path());
      if (killed.signal != SIGKILL && killed.exitStatus != 128 + SIGKILL) {
        throw std::runtime_error("the run to be killed was not: " + killed.err);
      }
      const DirectoryImage left = SnapshotDirectory(crashed.Path());
      const bool recordLeft =
          std::any_of(left.names.begin(), left.names.end(),
                      [](const auto& entry) { return IsRecordName(entry.first); });
      if (!recordLeft) {
        throw std::runtime_error("the killed run left no record:\n" + DescribeImage(left));
      }
      recorded.run = Record(left, kAfterKilledSet, {}, 0);
      const DataSet killedSet = SetWrittenOver(firstImage, kKilledSet);
      recorded.intended = {
          {"the set before the killed run", first},
          {"the killed run's set", killedSet},
          {"the run's set over the killed run's",
           SetWrittenOver(ImageOf(killedSet), kAfterKilledSet)},
          {"the run's set over the one before", SetWrittenOver(firstImage, kAfterKilledSet)}};
      break;
    }
    case TracedKind::kRollingBack:
      // The third rename refused: the run rolls the set back and ends with the refusal (160, a
      // device write fault).
      recorded.run =
          Record(firstImage, kRolledBackSet,
                 {"-e", std::string("inject=") + kRenames + ":error=EIO:when=3"}, kWriteFault);
      recorded.intended = {{"the set before", first},
                           {"the run's set", SetWrittenOver(firstImage, kRolledBackSet)}};
      break;
  }
  return recorded;
}

// What became of one state.
struct Verdict {
  bool good = true;
  std::string why;
};

class StateChecker {
 public:
  explicit StateChecker(const RecordedRun& recorded) : recorded_(recorded) {}

  // Lays `image` out in `work` (emptied first), recovers it, checks the set, then the next run.
  Verdict Check(const DirectoryImage& image, const fs::path& work) const {
    EmptyDirectory(work);
    MaterialiseImage(image, work);
    const ProgramOutcome recovery =
        RunInDirectory(ProgramArguments(kProgram, kRecoveringRun), work, true);
    const DataSet after = DataFilesOf(SnapshotDirectory(work));
    Verdict verdict;
    if (std::none_of(recorded_.intended.begin(), recorded_.intended.end(),
                     [&](const IntendedSet& intended) { return intended.files == after; })) {
      verdict.good = false;
      verdict.why = "after the recovering run (status " + std::to_string(recovery.exitStatus) +
                    ", " + Quoted(recovery.err) + ") the data files are no set a run intended:\n" +
                    Described(after, recorded_.intended);
      return verdict;
    }
    const ProgramOutcome next = RunInDirectory(ProgramArguments(kProgram, kRecoveringRun), work);
    const DirectoryImage finished = SnapshotDirectory(work);
    if (next.exitStatus != 0 || DataFilesOf(finished) != recorded_.following ||
        !LeftoversOf(finished).empty()) {
      verdict.good = false;
      verdict.why = "the whole run after recovery ended with " + std::to_string(next.exitStatus) +
                    " (" + Quoted(next.err) + ") and left:\n" + DescribeImage(finished);
    }
    return verdict;
  }

 private:
  static std::string Quoted(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::replace(text.begin(), text.end(), '\n', '|');
    return "\"" + text + "\"";
  }

  const RecordedRun& recorded_;
};

// Checks `count` states, `imageOf(i)` each, on the workers; the bad ones' descriptions.
std::vector<std::string> CheckAll(const StateChecker& checker, std::size_t count,
                                  const std::function<DirectoryImage(std::size_t)>& imageOf,
                                  const std::function<std::string(std::size_t)>& describe,
                                  std::size_t& bad) {
  const ScratchDirectory root("lotto-powerloss-states", InMemoryTemporaryDirectory());
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> badCount{0};
  std::mutex shownLock;
  std::vector<std::pair<std::size_t, std::string>> shown;
  std::string failure;
  const auto work = [&](unsigned worker) {
    const fs::path directory = root.Path() / ("work-" + std::to_string(worker));
    fs::create_directory(directory);
    try {
      for (std::size_t i = next++; i < count; i = next++) {
        const Verdict verdict = checker.Check(imageOf(i), directory);
        if (verdict.good) continue;
        ++badCount;
        const std::lock_guard<std::mutex> hold(shownLock);
        shown.emplace_back(i, describe(i) + "\n  " + verdict.why);
      }
    } catch (const std::exception& error) {
      const std::lock_guard<std::mutex> hold(shownLock);
      failure = error.what();
      next = count;
    }
  };
  std::vector<std::thread> workers;
  for (unsigned w = 0; w < Workers(); ++w) workers.emplace_back(work, w);
  for (std::thread& worker : workers) worker.join();
  if (!failure.empty()) throw std::runtime_error(failure);
  bad = badCount;
  // The first of each kind: states whose first line (the operation the crash came after) differs.
  std::sort(shown.begin(), shown.end());
  std::vector<std::string> descriptions;
  std::set<std::string> kinds;
  for (const auto& entry : shown) {
    if (descriptions.size() == kShownBadStates) break;
    if (kinds.insert(entry.second.substr(0, entry.second.find('\n'))).second) {
      descriptions.push_back(entry.second);
    }
  }
  return descriptions;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class PowerLoss : public ::testing::TestWithParam<std::tuple<TracedKind, CrashModel>> {
 protected:
  void SetUp() override {
    if (!StraceWorks()) GTEST_SKIP() << "strace is not installed or may not trace here";
  }
};

TEST_P(PowerLoss, EveryCrashStateRecoversToOneWholeSetAndTheNextRunWritesItsOwn) {
  const auto [kind, model] = GetParam();
  // More than a million states, each built and hashed by the census before any is sampled: in a
  // sanitized build that alone outlasts a test's time (minutes on two cores), while the program's
  // recovery under the sanitizers is checked by the other runs and models.
  if (kSanitized && kind == TracedKind::kFindingARecord && model == CrashModel::kWeak) {
    GTEST_SKIP() << "a sanitized census of this run's million crash states outlasts a test's time";
  }
  const RecordedRun recorded = RecordRun(kind);
  const CrashStateSpace space(recorded.run, model);
  const CrashCensus census = TakeCensus(space, Exhaustive() ? 0 : kSampledStates);
  const StateChecker checker(recorded);
  std::size_t bad = 0;
  const std::vector<std::string> shown = CheckAll(
      checker, census.checked.size(),
      [&](std::size_t i) { return space.Build(census.checked[i].fates); },
      [&](std::size_t i) { return space.Describe(census.checked[i].fates); }, bad);
  std::cout << "power loss, " << TitleOf(kind) << ", " << CrashModelName(model)
            << " model: " << space.Operations() << " operations, " << census.distinct << " states, "
            << census.checked.size() << " checked, " << bad << " bad\n";
  EXPECT_EQ(bad, 0U) << "of " << census.checked.size()
                     << " states checked; the first of each kind:\n"
                     << Joined(shown);
}

INSTANTIATE_TEST_SUITE_P(
    TracedRuns, PowerLoss,
    ::testing::Combine(::testing::Values(TracedKind::kFirstRun, TracedKind::kReplacingRun,
                                         TracedKind::kFindingARecord, TracedKind::kRollingBack),
                       ::testing::Values(CrashModel::kWeak, CrashModel::kExt4Ordered)),
    [](const auto& row) {
      return TestNameOf(std::get<0>(row.param)) +
             (std::get<1>(row.param) == CrashModel::kWeak ? "Weak" : "Ext4Ordered");
    });

// A record can be torn only until it is durable: the first state (ext4 model) in which each record
// the run makes has its name is taken, and its bytes replaced by every cut of its whole bytes and
// by every one of their zero tails.
class TornRecord : public ::testing::TestWithParam<TracedKind> {
 protected:
  void SetUp() override {
    if (!StraceWorks()) GTEST_SKIP() << "strace is not installed or may not trace here";
  }
};

TEST_P(TornRecord, ARecordCutAtAnyByteOrEndingInZerosRecoversToOneWholeSet) {
  const RecordedRun recorded = RecordRun(GetParam());
  const CrashStateSpace space(recorded.run, CrashModel::kExt4Ordered);
  // Each record the run makes (by its file), with its bytes once the run has written them all.
  std::map<int, std::string> records;
  for (const DiskOperation& operation : recorded.run.operations) {
    const std::string& made =
        operation.kind == DiskOperation::Kind::kRename ? operation.target : operation.name;
    if (operation.IsNameOperation() && IsRecordName(made) && operation.inode >= 0 &&
        recorded.run.made.contains(operation.inode)) {
      records[operation.inode];
    }
  }
  ASSERT_FALSE(records.empty()) << "the run made no record";
  DirectoryImage everything = recorded.run.before;
  for (const DiskOperation& operation : recorded.run.operations) {
    ApplyOperation(everything, recorded.run.made, operation);
    if (operation.kind == DiskOperation::Kind::kWrite && records.contains(operation.inode)) {
      records[operation.inode] = everything.inodes.at(operation.inode).bytes;
    }
  }
  struct Torn {
    DirectoryImage image;
    std::string how;
  };
  std::vector<Torn> torn;
  for (const auto& [recordInode, bytes] : records) {
    const int inode = recordInode;  // a copy the lambdas below may take
    std::optional<DirectoryImage> first;
    for (std::size_t prefix = 0; prefix <= space.Operations() && !first; ++prefix) {
      space.ForEach(prefix, [&](const OperationFates& fates, const DirectoryImage& image) {
        const bool named = std::any_of(
            image.names.begin(), image.names.end(),
            [&](const auto& entry) { return entry.second == inode && IsRecordName(entry.first); });
        if (!first && named) {
          first = image;
          torn.push_back({image, "the record first named: " + space.Describe(fates)});
        }
      });
    }
    ASSERT_TRUE(first) << "no state names the record";
    std::vector<Torn> cuts;
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      Torn cut{*first, "the record cut to " + std::to_string(length) + " of " +
                           std::to_string(bytes.size()) + " bytes"};
      cut.image.inodes[inode].bytes = bytes.substr(0, length);
      cuts.push_back(cut);
      Torn zeros{*first, "the record's bytes after " + std::to_string(length) + " zeros"};
      zeros.image.inodes[inode].bytes =
          bytes.substr(0, length) + std::string(bytes.size() - length, '\0');
      cuts.push_back(zeros);
    }
    // Sampled evenly over the record where not every one is asked for.
    const std::size_t keep =
        Exhaustive() ? cuts.size() : std::min(cuts.size(), kSampledTornRecords);
    for (std::size_t i = 0; i < keep; ++i) torn.push_back(cuts[i * cuts.size() / keep]);
  }
  const StateChecker checker(recorded);
  std::size_t bad = 0;
  const std::vector<std::string> shown = CheckAll(
      checker, torn.size(), [&](std::size_t i) { return torn[i].image; },
      [&](std::size_t i) { return torn[i].how; }, bad);
  std::cout << "torn records, " << TitleOf(GetParam()) << ": " << records.size() << " records, "
            << torn.size() << " states checked, " << bad << " bad\n";
  EXPECT_EQ(bad, 0U) << Joined(shown);
}

INSTANTIATE_TEST_SUITE_P(TracedRuns, TornRecord,
                         ::testing::Values(TracedKind::kFirstRun, TracedKind::kReplacingRun,
                                           TracedKind::kFindingARecord, TracedKind::kRollingBack),
                         [](const auto& row) { return TestNameOf(row.param); });

}  // namespace
