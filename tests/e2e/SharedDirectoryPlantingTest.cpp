// Root's runs in a sticky directory everyone may write (1777, as /tmp), while mallory works
// there as fast as a program can: she swaps FIFOs in and out at every name a run looks at, and
// she watches for a run's first temporary and plants every name that a predictable scheme would
// give its later attempts. The program never opens anything of hers (each FIFO is watched with
// inotify from the moment she makes it until she removes it: any open(2) of it but an O_PATH one
// shows as IN_OPEN), never hangs, and no guess stops a run; nothing she made is removed.
//
// Each run is counted on its own; the failures are tallied over all of them, so a fault that
// shows in some runs only says in how many.
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildAsUser.h"
#include "OldFileSet.h"
#include "SharedDirectory.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Root's runs while mallory swaps FIFOs, and while she plants guesses.
constexpr int kFifoRuns = 60;
// Between two of her rounds over the names.
constexpr auto kStepPause = 100us;
// Each look at a name (every call of the stat family) is held for a moment as it returns, as
// a busy machine may hold it: what the run then does with the name comes long enough after the
// look for her to have swapped what stands there, as she could on any machine by chance.
const std::vector<std::string> kLookingTakesAMoment = {"-e", "inject=%%stat:delay_exit=1ms"};
constexpr int kGuessRuns = 20;
// The further attempts at a name a run might make, and the two schemes that would number them
// predictably: the first number plus k times a stride of 10^10, or plus k.
constexpr int kGuessedAttempts = 16;
constexpr std::uint64_t kAttemptStride = 10'000'000'000ULL;

// The names in the directory that a run reads, opens or finds there by name, in groups: a
// run that a FIFO at one of them stops (at the lock, say) never comes to look at the next group.
struct NameGroup {
  const char* name;
  std::vector<std::string> names;
};

void PrintTo(const NameGroup& group, std::ostream* out) {
  *out << group.name;
}

const NameGroup kNameGroups[] = {
    {"DataFiles", oldfileset::DataFileNamesInOrder()},
    {"OldLockFile", {".lotto-setup-lock"}},
    {"Records",
     {".lotto-setup-commit", ".lotto-setup-rollback", ".lotto-setup-commit.1",
      ".lotto-setup-rollback.1"}},
};

// Reads every event queued on `watch` (non-blocking) and hands each to `seen`.
template <typename Seen>
void ReadEvents(int watch, const Seen& seen) {
  alignas(inotify_event) std::array<char, 65536> buffer{};
  for (;;) {
    const ssize_t got = ::read(watch, buffer.data(), buffer.size());
    if (got <= 0) return;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
      seen(*event);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

// mallory's loop over `names`: at each in turn a FIFO of hers (made aside and
// watched from then on) renamed onto it, then an ordinary file of hers renamed over that, then a
// FIFO again, then nothing there, each name a step behind the one before; so whatever a run saw
// at a name a moment ago (nothing, or her file, which root's run may replace) may be a FIFO when
// it acts. Once root's run has put a file of its own at a name, the sticky bit keeps it there.
// Her report: a line for each time a FIFO of hers was opened, and one if an event was lost.
std::string SwapFifos(const std::string& directory, const std::vector<std::string>& names,
                      const ChildAsUser::Channel& channel) {
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch < 0) return "no inotify\n";
  std::map<int, std::string> watched;  // watch descriptor -> the name its FIFO was put at
  std::vector<bool> roots(names.size(), false);
  // Her ordinary file for each name, kept under a second name of hers as well: root's run gives
  // a file it replaces to that file's owner only where it had one name, so the files it puts in
  // place stay root's, and the sticky bit keeps them from her.
  std::vector<std::string> kept;
  for (const std::string& name : names) {
    kept.push_back((fs::path(directory) / (".mallory-kept." + name)).string());
    const int fd = ::open(kept.back().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
  }
  std::string report;
  const auto drain = [&] {
    ReadEvents(watch, [&](const inotify_event& event) {
      if ((event.mask & IN_Q_OVERFLOW) != 0) report += "events lost\n";
      if ((event.mask & IN_OPEN) != 0) report += "opened at " + watched[event.wd] + "\n";
    });
  };
  // Puts a FIFO or an ordinary file of hers at `names[i]`, or takes away what of hers is there.
  const auto step = [&](std::size_t i, int phase) {
    const std::string target = directory + "/" + names[i];
    const std::string aside = directory + "/.mallory." + names[i];
    if (phase == 3) {
      (void)::unlink(target.c_str());  // hers alone: the sticky bit keeps root's
      return;
    }
    if (phase != 1) {
      if (::mkfifo(aside.c_str(), 0644) != 0) return;
      const int descriptor = ::inotify_add_watch(watch, aside.c_str(), IN_OPEN);
      if (descriptor >= 0) watched[descriptor] = names[i];
    } else if (::link(kept[i].c_str(), aside.c_str()) != 0) {
      return;
    }
    if (::rename(aside.c_str(), target.c_str()) != 0) {
      roots[i] = errno == EPERM || errno == EACCES;
      ::unlink(aside.c_str());
    }
  };
  channel.SayReady();
  for (int round = 0; !channel.StopAsked(); ++round) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!roots[i]) step(i, (round + static_cast<int>(i)) % 4);
    }
    drain();
    std::this_thread::sleep_for(kStepPause);
  }
  for (std::size_t i = 0; i < names.size(); ++i) step(i, 3);
  drain();
  ::close(watch);
  return report;
}

class FifoSwapped : public SharedDirectoryTest, public ::testing::WithParamInterface<NameGroup> {};

TEST_P(FifoSwapped, AtANameARunLooksAtIsNeverOpened) {
  MakeStickyDirectory();
  std::map<std::string, int> opened;  // a report's line -> in how many runs
  std::map<std::string, int> outcomes;
  for (int run = 0; run < kFifoRuns; ++run) {
    ChildAsUser mallory(Mallory().uid, Mallory().gid, [&](const ChildAsUser::Channel& channel) {
      return SwapFifos(work_, GetParam().names, channel);
    });
    ASSERT_TRUE(mallory.WaitReady());
    const ProcessResult result = RunInjected(Root(), kRootNew, kLookingTakesAMoment);
    std::istringstream report(mallory.Stop());
    std::set<std::string> lines;
    for (std::string line; std::getline(report, line);) lines.insert(line);
    for (const std::string& line : lines) ++opened[line];

    // Ended by itself, with its set written whole, or with a report and nothing of its set
    // (the directory held none): whatever she does, never some of it.
    std::string outcome;
    if (result.signal != 0) {
      outcome = "ended by signal " + std::to_string(result.signal);
    } else if (result.exitStatus == 0) {
      if (!HoldsSet(kRootNew)) outcome = "status 0 with the set not whole";
    } else if (!DataFileIdentities().empty()) {
      outcome = "status " + std::to_string(result.exitStatus) + " with some data files written";
    }
    for (const std::string& name : Leftovers()) outcome += ", " + name + " left";
    if (!outcome.empty()) ++outcomes[outcome + ": " + result.err];
    Empty();
  }
  for (const auto& [line, runs] : opened) {
    ADD_FAILURE() << "a FIFO of mallory's " << line << " in " << runs << " of " << kFifoRuns
                  << " runs";
  }
  for (const auto& [outcome, runs] : outcomes) {
    ADD_FAILURE() << runs << " of " << kFifoRuns << " runs: " << outcome;
  }
}

INSTANTIATE_TEST_SUITE_P(Names, FifoSwapped, ::testing::ValuesIn(kNameGroups),
                         [](const auto& group) { return std::string(group.param.name); });

using SharedDirectoryPlanting = SharedDirectoryTest;

// The number at the end of one of the program's own temporary or backup names, if it is one.
std::optional<std::uint64_t> NumberOfOwnName(const std::string& name) {
  for (const char* prefix : {".lotto-setup-tmp.", ".lotto-setup-old."}) {
    if (!name.starts_with(prefix)) continue;
    const std::size_t dot = name.rfind('.');
    const std::string digits = name.substr(dot + 1);
    if (digits.empty() || digits.size() > 20 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    return std::stoull(digits);
  }
  return std::nullopt;
}

// Every name the program might give the files of a run whose first number is `first`, at its
// first attempt and each later one, by either predictable scheme; the first attempt's first.
std::vector<std::string> GuessesFrom(std::uint64_t first) {
  std::vector<std::string> guesses;
  for (int attempt = 0; attempt <= kGuessedAttempts; ++attempt) {
    const auto k = static_cast<std::uint64_t>(attempt);
    const std::set<std::uint64_t> numbers = {first + k * kAttemptStride, first + k};
    for (const std::uint64_t number : numbers) {
      std::string suffix = ".";
      suffix += std::to_string(number);
      for (const std::string& file : oldfileset::DataFileNamesInOrder()) {
        for (const char* prefix : {".lotto-setup-tmp.", ".lotto-setup-old."}) {
          std::string name = prefix;
          name.append(file).append(suffix);
          guesses.push_back(name);
        }
      }
      for (const char* record : {".lotto-setup-commit", ".lotto-setup-rollback"}) {
        guesses.push_back(record + suffix);
      }
    }
  }
  return guesses;
}

// mallory's watch: at the first temporary or backup of a run that shows in the directory, she
// plants a file of hers under every guess from its number. Her report: the names she planted.
std::string PlantGuesses(const std::string& directory, const ChildAsUser::Channel& channel) {
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch < 0 || ::inotify_add_watch(watch, directory.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
    return "";
  }
  std::vector<std::string> planted;
  bool guessed = false;
  channel.SayReady();
  for (;;) {
    std::array<pollfd, 2> wait = {pollfd{watch, POLLIN, 0},
                                  pollfd{channel.StopDescriptor(), POLLIN, 0}};
    if (::poll(wait.data(), wait.size(), -1) < 0) continue;
    if (!guessed) {
      ReadEvents(watch, [&](const inotify_event& event) {
        if (guessed || event.len == 0) return;
        const std::optional<std::uint64_t> number = NumberOfOwnName(event.name);
        if (!number) return;
        guessed = true;
        for (const std::string& guess : GuessesFrom(*number)) {
          const int fd = ::open((fs::path(directory) / guess).c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
          if (fd < 0) continue;
          ::close(fd);
          planted.push_back(guess);
        }
      });
    } else {
      ReadEvents(watch, [](const inotify_event&) {});
    }
    if (wait[1].revents != 0) break;
  }
  ::close(watch);
  std::string report;
  for (const std::string& name : planted) report += name + "\n";
  return report;
}

TEST_F(SharedDirectoryPlanting, PlantedGuessesOfTheNextNamesStopNoRun) {
  MakeStickyDirectory();
  std::map<std::string, int> outcomes;
  int guessedRuns = 0;
  for (int run = 0; run < kGuessRuns; ++run) {
    const KnownSet& set = run % 2 == 0 ? kRootNew : kRootOld;
    ChildAsUser mallory(Mallory().uid, Mallory().gid, [&](const ChildAsUser::Channel& channel) {
      return PlantGuesses(work_, channel);
    });
    ASSERT_TRUE(mallory.WaitReady());
    const ProcessResult result = Run(Root(), set);
    std::istringstream report(mallory.Stop());
    std::vector<std::string> planted;
    for (std::string line; std::getline(report, line);) planted.push_back(line);
    if (!planted.empty()) ++guessedRuns;

    std::string outcome = result.signal != 0 ? "ended by signal " + std::to_string(result.signal)
                                             : "status " + std::to_string(result.exitStatus);
    if (result.exitStatus != 0) outcome += ": " + result.err;
    if (result.exitStatus == 0 && !HoldsSet(set)) outcome += ", the set not whole";
    // Nothing of hers is removed; nothing of root's run is left beside it.
    std::set<std::string> left;
    for (const std::string& name : Leftovers()) left.insert(name);
    for (const std::string& name : planted) {
      struct stat status {};
      if (::lstat((work_ + "/" + name).c_str(), &status) != 0 || status.st_uid != Mallory().uid) {
        outcome += ", her " + name + " removed";
      }
      left.erase(name);
    }
    for (const std::string& name : left) outcome += ", " + name + " left";
    ++outcomes[outcome];
    for (const std::string& name : planted) fs::remove(work_ + "/" + name);
  }
  EXPECT_GT(guessedRuns, 0) << "mallory never saw a temporary or a backup to guess from";
  for (const auto& [outcome, runs] : outcomes) {
    EXPECT_EQ(outcome, "status 0") << runs << " of " << kGuessRuns << " runs";
  }
}

}  // namespace
