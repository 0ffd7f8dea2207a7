// Fuzzes the whole form: arbitrary bytes, decoded as a terminal's keys, answer the questions
// through the scripted console. Nothing may touch a file before the confirmation is a yes, and a
// confirmed run must hand the writers settings inside their ranges. The files go into a scratch
// directory under /dev/shm, entered for one input at a time, so that corpus paths relative to
// where the fuzzer was started keep resolving; it goes when the fuzzer ends.
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "datafiles/FilePort.h"
#include "datafiles/LotterySettings.h"
#include "form/SetupForm.h"
#include "support/ScratchDirectory.h"
#include "support/ScriptedConsole.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Passes the opening of the directory, which every file operation of a run begins with, on to
// the platform's port, counting it.
class CountingFilePort : public FilePort {
 public:
  int calls = 0;
  FileResult OpenDirectory(std::unique_ptr<PortDirectory>& directory) override {
    ++calls;
    return PlatformFilePort().OpenDirectory(directory);
  }
  std::uint64_t RandomNumber() override { return PlatformFilePort().RandomNumber(); }
  std::string DirectoryPath() override { return PlatformFilePort().DirectoryPath(); }
  void Notice(std::string_view line) override { PlatformFilePort().Notice(line); }
  void DeferTermination() noexcept override { PlatformFilePort().DeferTermination(); }
  void AllowTermination() noexcept override { PlatformFilePort().AllowTermination(); }
};

CountingFilePort gFiles;

constexpr std::string_view kScratchPrefix = "lotto-form-fuzz-";

// True for "<pid>-<digits>" of a process that is no longer running.
bool OfAnEndedRun(std::string_view rest) {
  const std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return false;
  const std::string pid(rest.substr(0, dash));
  const std::string_view random = rest.substr(dash + 1);
  const auto digits = [](std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(pid) || !digits(random) || pid.size() > 9) return false;
  return ::kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH;
}

// A run that ends normally removes its scratch directory; one that libFuzzer ends at once (a
// fault found, an interrupt, a timeout) cannot, so each run first removes those of runs that
// are no longer alive.
void RemoveScratchOfEndedRuns(const std::filesystem::path& base) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(base, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(kScratchPrefix) &&
        OfAnEndedRun(std::string_view(name).substr(kScratchPrefix.size()))) {
      std::filesystem::remove_all(entry.path(), ignored);
    }
  }
}

// The files a confirmed run writes go into a scratch directory of the fuzzer's own, in memory
// where there is a file system for it, named for the process; it is removed when the fuzzer ends
// normally.
const ScratchDirectory& Scratch() {
  static const std::filesystem::path base = InMemoryTemporaryDirectory();
  static const ScratchDirectory scratch = [] {
    RemoveScratchOfEndedRuns(base);
    (void)SetFilePort(&gFiles);
    return ScratchDirectory(std::string(kScratchPrefix) + std::to_string(::getpid()), base);
  }();
  return scratch;
}

bool IsDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

void CheckConfirmedSettings(const ScreenModel& screen) {
  const LotterySettings& s = gLotterySettings;
  const std::string_view name = s.StateName.View();
  Check(name.size() >= 4 && name.size() <= 16);
  Check(name.front() != ' ' && name.back() != ' ');
  for (char c : name) Check(c < 'a' || c > 'z');
  Check(s.NumberCount >= 33 && s.NumberCount <= 55);
  Check(s.PickCount >= 5 && s.PickCount <= 7);
  Check(s.BonusDrawn == ShortText("Y") || s.BonusDrawn == ShortText("N"));
  Check(s.MinimumHits >= 2 && s.MinimumHits <= 4);
  // The confirmation shown is the yes that let the files be written.
  Check(screen.RowText(18).substr(42, 3) == "Yes");
  Check(IsDigits(screen.RowText(8).substr(46, 2)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Only for the length of one input: libFuzzer reads its inputs and writes its corpus by the
  // paths it was given, which may be relative to the directory it was started in.
  const WorkingDirectoryScope inside(Scratch().Path());
  gLotterySettings = LotterySettings{};
  gFiles.calls = 0;
  ScriptedConsole console(
      ScriptedConsole::KeysFor(std::string_view(reinterpret_cast<const char*>(data), size)));
  console.OnKeyRequest([](const ScreenModel&) { Check(gFiles.calls == 0); });
  BindConsole(&console);
  bool confirmed = false;
  try {
    RunSetupForm();
    confirmed = true;
  } catch (const ScriptExhausted&) {
  }
  BindConsole(nullptr);
  if (confirmed) {
    Check(gFiles.calls > 0);
    CheckConfirmedSettings(console.Screen());
  } else {
    Check(gFiles.calls == 0);
  }
  return 0;
}
