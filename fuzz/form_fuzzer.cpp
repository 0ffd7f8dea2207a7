// Fuzzes the whole form: arbitrary bytes, decoded as a terminal's keys, answer the questions
// through the scripted console. Nothing may touch a file before the confirmation is a yes, and a
// confirmed run must hand the writers settings inside their ranges.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "console/ScriptedConsole.h"
#include "datafiles/FilePort.h"
#include "datafiles/LotterySettings.h"
#include "form/SetupForm.h"
#include "support/ScratchDirectory.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Passes the opening of the directory, which every file operation of a run begins with, on to
// the platform's port, counting it.
class CountingFilePort : public FilePort {
 public:
  int calls = 0;
  FileOutcome OpenDirectory(std::unique_ptr<PortDirectory>& directory) override {
    ++calls;
    return PlatformFilePort().OpenDirectory(directory);
  }
  unsigned long ProcessNumber() override { return PlatformFilePort().ProcessNumber(); }
};

CountingFilePort gFiles;

// The files a confirmed run writes go into a scratch directory of the fuzzer's own, in memory
// where there is a file system for it; it is removed when the fuzzer ends normally.
void EnterScratchDirectory() {
  static const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                                ? "/dev/shm"
                                                : std::filesystem::temp_directory_path();
  static const ScratchDirectory scratch("lotto-form-fuzz", base);
  static const WorkingDirectoryScope inside(scratch.Path());
  static FilePort* const previous = SetFilePort(&gFiles);
  (void)previous;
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
  EnterScratchDirectory();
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
