// lotto-commit-bench: the cost of the data files' commit against the durable floor. The program's
// writing of a whole set (CreateDataFiles, in process, through the real POSIX file port: the
// checks, the temporaries, the backups, the record, every flush, the renames and the clearing up)
// in a scratch directory on a real disk, replacing the set before it as a user's run does, and
// into an empty directory as a first run does; beside each its floor, the least any program must
// do to make seven files of the same sizes durable: into an empty directory, create, write and
// fsync each, then fsync the directory once; over seven files that stand there, the same into a
// new name each, renamed over the old one before the directory's one fsync (the old files' space
// given back is work no replacement can skip). The ratios are taken from pairs of runs made one
// right after the other, a floor then a commit, so that both meet the disk as it is at that moment
// (other work on the machine makes single timings of flushes vary by several times); their median
// is printed with the aim, at most 1.5, beside the ratio of the least times, nearer what an idle
// disk gives (LOTTO_BENCH_PAIRS pairs, 40 by default).
//
// The scratch directory is made in the system's temporary directory, or in /var/tmp or the current
// one where that is in memory (tmpfs), whose flushes cost nothing; LOTTO_BENCH_DIRECTORY names
// another. Informative only: the exit status never says whether the aim was met.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "datafiles/DataFileNames.h"
#include "datafiles/DataFiles.h"
#include "datafiles/LotterySettings.h"
#include "datafiles/RandomNumbers.h"
#include "support/ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;

constexpr double kCommitRatioAim = 1.5;
constexpr int kRepetitions = 5;
constexpr int kPairs = 40;

const char* const kFloor = "Floor/SevenDurableFiles";
const char* const kReplacingFloor = "Floor/SevenDurableFilesReplaced";
const char* const kReplacing = "Commit/ReplacingASet";
const char* const kFirst = "Commit/FirstRun";

// Six picks: all seven files, WHEEL.LST too.
LotterySettings Settings() {
  return {.StateName = "NEW YORK",
          .NumberCount = 49,
          .PickCount = 6,
          .BonusDrawn = "Y",
          .MinimumHits = 3};
}

bool InMemory(const fs::path& directory) {
  struct statfs status {};
  return ::statfs(directory.c_str(), &status) == 0 &&
         (status.f_type == TMPFS_MAGIC || status.f_type == RAMFS_MAGIC);
}

fs::path DiskDirectory() {
  if (const char* chosen = std::getenv("LOTTO_BENCH_DIRECTORY")) return chosen;
  for (const fs::path& candidate : {fs::temp_directory_path(), fs::path("/var/tmp")}) {
    if (fs::is_directory(candidate) && !InMemory(candidate)) return candidate;
  }
  return fs::current_path();
}

void RemoveDataFiles(const fs::path& directory) {
  for (const DataFile file : AllDataFiles()) fs::remove(directory / DataFileName(file));
}

// The sizes of the files a run writes, in the order it writes them.
std::vector<std::size_t> SetSizes(const fs::path& directory) {
  std::vector<std::size_t> sizes;
  for (const DataFile file : DataFilesForRun(Settings().PickCount)) {
    sizes.push_back(static_cast<std::size_t>(fs::file_size(directory / DataFileName(file))));
  }
  return sizes;
}

void Check(bool done, const char* what) {
  if (!done) throw std::runtime_error(std::string(what) + " failed");
}

// The floor in a directory of its own: seven files of a set's sizes made durable, and removed
// again (durably too) outside the timing.
class Floor {
 public:
  Floor() : work_("lotto-commit-floor", DiskDirectory()) {
    {
      const WorkingDirectoryScope inside(work_.Path());
      SeedRandom(1);
      CreateDataFiles(Settings());
      sizes_ = SetSizes(work_.Path());
      RemoveDataFiles(work_.Path());
    }
    directory_ = ::open(work_.String().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Check(directory_ >= 0, "opening the directory");
  }
  Floor(const Floor&) = delete;
  Floor& operator=(const Floor&) = delete;
  ~Floor() { ::close(directory_); }

  void MakeDurable() const {
    for (std::size_t i = 0; i < sizes_.size(); ++i) {
      const int fd =
          ::openat(directory_, Name(i).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      Check(fd >= 0, "creating a file");
      const std::string bytes(sizes_[i], 'x');
      Check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
      Check(::fsync(fd) == 0, "fsync");
      Check(::close(fd) == 0, "close");
    }
    Check(::fsync(directory_) == 0, "fsync of the directory");
  }

  // The seven files made durable again over those MakeDurable left.
  void ReplaceDurably() const {
    for (std::size_t i = 0; i < sizes_.size(); ++i) {
      const std::string next = Name(i) + ".new";
      const int fd =
          ::openat(directory_, next.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      Check(fd >= 0, "creating a file");
      const std::string bytes(sizes_[i], 'y');
      Check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
      Check(::fsync(fd) == 0, "fsync");
      Check(::close(fd) == 0, "close");
      Check(::renameat(directory_, next.c_str(), directory_, Name(i).c_str()) == 0, "rename");
    }
    Check(::fsync(directory_) == 0, "fsync of the directory");
  }

  void Remove() const {
    for (std::size_t i = 0; i < sizes_.size(); ++i) {
      Check(::unlinkat(directory_, Name(i).c_str(), 0) == 0, "unlink");
    }
    Check(::fsync(directory_) == 0, "fsync of the directory");
  }

 private:
  static std::string Name(std::size_t i) { return "file" + std::to_string(i); }

  ScratchDirectory work_;
  std::vector<std::size_t> sizes_;
  int directory_ = -1;
};

// A set's data files removed, durably.
void RemoveSet(const fs::path& directory) {
  RemoveDataFiles(directory);
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  Check(fd >= 0 && ::fsync(fd) == 0, "fsync of the directory");
  ::close(fd);
}

void BM_CommitReplacingASet(benchmark::State& state) {
  const ScratchDirectory work("lotto-commit-bench", DiskDirectory());
  const WorkingDirectoryScope inside(work.Path());
  SeedRandom(1);
  CreateDataFiles(Settings());
  for (auto _ : state) CreateDataFiles(Settings());
}

void BM_CommitFirstRun(benchmark::State& state) {
  const ScratchDirectory work("lotto-commit-bench", DiskDirectory());
  const WorkingDirectoryScope inside(work.Path());
  SeedRandom(1);
  for (auto _ : state) {
    CreateDataFiles(Settings());
    state.PauseTiming();
    RemoveSet(work.Path());
    state.ResumeTiming();
  }
}

void BM_FloorSevenDurableFiles(benchmark::State& state) {
  const Floor floor;
  for (auto _ : state) {
    floor.MakeDurable();
    state.PauseTiming();
    floor.Remove();
    state.ResumeTiming();
  }
}

void BM_FloorSevenDurableFilesReplaced(benchmark::State& state) {
  const Floor floor;
  floor.MakeDurable();
  for (auto _ : state) floor.ReplaceDurably();
}

double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

struct PairedRatios {
  double median = 0;  // of each commit's time over the floor's just before it
  double least = 0;   // the least commit time over the least floor time
};

PairedRatios MeasurePairs(bool replacing, int pairs) {
  const Floor floor;
  const ScratchDirectory work("lotto-commit-bench", DiskDirectory());
  const WorkingDirectoryScope inside(work.Path());
  SeedRandom(1);
  if (replacing) {
    CreateDataFiles(Settings());
    floor.MakeDurable();
  }
  std::vector<double> ratios;
  double leastFloor = 0;
  double leastCommit = 0;
  for (int pair = 0; pair < pairs; ++pair) {
    // Each against its own floor: a set replaced against seven files replaced.
    const double floorTime = Milliseconds([&] {
      if (replacing) {
        floor.ReplaceDurably();
      } else {
        floor.MakeDurable();
      }
    });
    if (!replacing) floor.Remove();
    const double commitTime = Milliseconds([] { CreateDataFiles(Settings()); });
    if (!replacing) RemoveSet(work.Path());
    ratios.push_back(commitTime / floorTime);
    leastFloor = pair == 0 ? floorTime : std::min(leastFloor, floorTime);
    leastCommit = pair == 0 ? commitTime : std::min(leastCommit, commitTime);
  }
  std::sort(ratios.begin(), ratios.end());
  return {ratios[ratios.size() / 2], leastCommit / leastFloor};
}

BENCHMARK(BM_FloorSevenDurableFiles)
    ->Name(kFloor)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FloorSevenDurableFilesReplaced)
    ->Name(kReplacingFloor)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CommitReplacingASet)
    ->Name(kReplacing)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CommitFirstRun)
    ->Name(kFirst)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("scratch directories in %s\n", DiskDirectory().c_str());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const char* pairsText = std::getenv("LOTTO_BENCH_PAIRS");
  const int pairs = std::max(1, pairsText != nullptr ? std::atoi(pairsText) : kPairs);
  for (const bool replacing : {true, false}) {
    const PairedRatios ratios = MeasurePairs(replacing, pairs);
    std::printf(
        "%s against %s: %.2f, the median of %d pairs; least times %.2f (aim: at most "
        "%.1f, %s)\n",
        replacing ? kReplacing : kFirst, replacing ? kReplacingFloor : kFloor, ratios.median, pairs,
        ratios.least, kCommitRatioAim, ratios.median <= kCommitRatioAim ? "met" : "not met");
  }
  return 0;
}
