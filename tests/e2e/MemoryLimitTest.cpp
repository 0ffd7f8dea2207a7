// The program under a limit on its memory (RLIMIT_AS, as `ulimit -v` sets it). Wherever the
// memory runs out, the run ends with status 8 and the one sentence on standard error, the
// terminal's settings as they were and, while writing, the old data files as they were.
//
// Limited from the start, the program can fail only at its first allocations: a little more
// memory and the form runs. Every limit from the least the system's loader needs to the least
// the form needs is tried: each either stops in the loader, before the program runs, or gives 8.
// Limited while it runs, it fails where it next needs more than it has: keeping the names of a
// directory of many when the files are written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FormDriver.h"
#include "OldFileSet.h"
#include "support/Sanitizers.h"
#include "support/ScratchDirectory.h"
#include "support/posix/PtyProgram.h"

namespace {

using namespace std::chrono_literals;

constexpr std::string_view kSentence = "lotto-setup: not enough memory (runtime error 8)\n";
constexpr std::string_view kFirstPrompt = questiontable::PromptWords(0);
constexpr std::string_view kModesRestored = "\x1b[0m\x1b[?25h\x1b[?7h";
constexpr rlim_t kKiB = 1024;
constexpr rlim_t kPage = 4 * kKiB;

enum class Outcome { kLoaderFailed, kOutOfMemory, kFormShown, kOther };

struct LimitedRun {
  Outcome outcome = Outcome::kOther;
  std::string description;
};

// One run of the form under `limit` bytes of address space.
LimitedRun RunUnder(rlim_t limit, const std::string& directory) {
  PtyOptions options;
  options.command = {LOTTO_SETUP_PATH};
  options.environment = {{"TERM", "xterm-256color"}};
  options.directory = directory;
  options.addressSpace = limit;
  PtyProgram program(options);
  if (program.ReadUntil(kFirstPrompt, 5000ms)) return {Outcome::kFormShown, "the form"};
  const std::optional<int> status = program.WaitForExit(5000ms);
  const std::string err = program.Stderr();
  std::ostringstream description;
  description << (limit / kKiB) << " KiB: status " << (status ? std::to_string(*status) : "none")
              << ", " << err;
  const bool settingsKept = SameSettings(program.Settings(), program.SettingsBefore());
  // Refused by exec itself (the harness's 127, or killed past exec's point of no return, without
  // a word either way), or by the dynamic loader: the program never ran.
  const bool silent = err.empty() && program.Output().empty();
  if ((status == 127 &&
       (silent || err.find("error while loading shared libraries") != std::string::npos ||
        err.find("cannot allocate") != std::string::npos)) ||
      (silent && (status == 128 + SIGSEGV || status == 128 + SIGKILL))) {
    return {Outcome::kLoaderFailed, description.str()};
  }
  if (status == 8 && err == kSentence && settingsKept && program.Output().empty()) {
    return {Outcome::kOutOfMemory, description.str()};
  }
  return {Outcome::kOther, description.str()};
}

TEST(MemoryLimit, FromTheStartEveryLimitStopsInTheLoaderOrGivesEight) {
  if (kSanitized) GTEST_SKIP() << "a sanitized program cannot start under a memory limit";
  const ScratchDirectory work("lotto-memory");
  // The least the loader needs: below it the program never runs, above it the form may.
  rlim_t low = 256 * kKiB;
  rlim_t high = rlim_t{256} * 1024 * kKiB;
  ASSERT_EQ(RunUnder(high, work.String()).outcome, Outcome::kFormShown);
  const LimitedRun lowest = RunUnder(low, work.String());
  ASSERT_EQ(lowest.outcome, Outcome::kLoaderFailed) << lowest.description;
  while (high - low > kPage) {
    const rlim_t middle = (low + high) / 2 / kPage * kPage;
    const LimitedRun run = RunUnder(middle, work.String());
    ASSERT_NE(run.outcome, Outcome::kOther) << run.description;
    (run.outcome == Outcome::kLoaderFailed ? low : high) = middle;
  }
  // Page by page from there up to the first limit that shows the form.
  int stops = 0;
  for (rlim_t limit = low; limit < low + 4096 * kKiB; limit += kPage) {
    const LimitedRun run = RunUnder(limit, work.String());
    ASSERT_NE(run.outcome, Outcome::kOther) << run.description;
    if (run.outcome == Outcome::kFormShown) break;
    stops += run.outcome == Outcome::kOutOfMemory ? 1 : 0;
  }
  EXPECT_GT(stops, 0) << "no limit left the program to run out of memory itself";
  EXPECT_TRUE(std::filesystem::is_empty(work.Path()));
}

// The address space the program has now.
rlim_t AddressSpaceOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmSize:")) return std::stoull(line.substr(7)) * kKiB;
  }
  return 0;
}

class MemoryLimitWhileRunning : public formdriver::FormTest {};

TEST_F(MemoryLimitWhileRunning, ReachedWhileWritingGivesEightTheTerminalAndTheOldFilesBack) {
  if (kSanitized) GTEST_SKIP() << "a sanitizer's allocator ends the run its own way";
  const TmuxSession& session = Start();
  const std::string work = session.WorkDirectory();
  oldfileset::PlantOldFiles(work);
  // Far more names than the memory the program has left can list.
  for (int i = 0; i < 30000; ++i) formdriver::CreateEmptyFile(work + "/other-" + std::to_string(i));
  ASSERT_TRUE(Answer(formdriver::kNewYork));
  ASSERT_TRUE(WaitForConfirmation());
  const pid_t pid = session.ProgramPid();
  const rlim_t now = AddressSpaceOf(pid);
  ASSERT_GT(now, 0U);
  // Room for the listing's own buffer, not for the names.
  const rlimit limit{now + 256 * kKiB, now + 256 * kKiB};
  ASSERT_EQ(::prlimit(pid, RLIMIT_AS, &limit, nullptr), 0) << "cannot limit the program";
  session.SendBytes("Y\r");

  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 8);
  EXPECT_EQ(session.Stderr(), kSentence);
  EXPECT_EQ(session.Stdout(), "");
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  EXPECT_TRUE(Recording().Bytes().ends_with(kModesRestored))
      << ::testing::PrintToString(Recording().Bytes().substr(Recording().Bytes().size() - 40));
  // The form stays, as at any stop while writing.
  EXPECT_NE(session.Screen().find("CREATING FILES.."), std::string::npos) << session.Screen();
  EXPECT_TRUE(oldfileset::FirstFilesAreNew(work, 0));
  EXPECT_EQ(oldfileset::TemporariesIn(work), std::vector<std::string>{});
}

}  // namespace
