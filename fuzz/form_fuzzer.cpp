// Fuzzes the whole form: arbitrary bytes, decoded as a terminal's keys, answer the questions
// through the scripted console. Nothing may touch a file before the confirmation is a yes, and a
// confirmed run must hand the writers settings inside their ranges.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "console/ScriptedConsole.h"
#include "datafiles/FileSystem.h"
#include "datafiles/LotterySettings.h"
#include "form/SetupForm.h"
#include "support/ScratchDirectory.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Passes every call on to the real file system, counting them.
class CountingFileSystem : public FileSystem {
 public:
  int calls = 0;
  int OpenDirectory(const char* path) override { return ++calls, Real().OpenDirectory(path); }
  int Lock(int fd) override { return ++calls, Real().Lock(fd); }
  int StatFileSystem(int fd, struct statvfs* out) override {
    return ++calls, Real().StatFileSystem(fd, out);
  }
  int StatName(int dirFd, const char* name, struct stat* out) override {
    return ++calls, Real().StatName(dirFd, name, out);
  }
  int ReadDirectory(int dirFd, std::vector<std::string>& names) override {
    return ++calls, Real().ReadDirectory(dirFd, names);
  }
  int CreateFile(int dirFd, const char* name, mode_t mode) override {
    return ++calls, Real().CreateFile(dirFd, name, mode);
  }
  int ChangeMode(int fd, mode_t mode) override { return ++calls, Real().ChangeMode(fd, mode); }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    return ++calls, Real().Write(fd, data, size);
  }
  int Sync(int fd) override { return ++calls, Real().Sync(fd); }
  int Close(int fd) override { return ++calls, Real().Close(fd); }
  int Rename(int dirFd, const char* from, const char* to) override {
    return ++calls, Real().Rename(dirFd, from, to);
  }
  int Remove(int dirFd, const char* name) override { return ++calls, Real().Remove(dirFd, name); }

 private:
  static FileSystem& Real() { return PosixFileSystem(); }
};

CountingFileSystem gFiles;

// The files a confirmed run writes go into a scratch directory of the fuzzer's own, in memory
// where there is a file system for it; it is removed when the fuzzer ends normally.
void EnterScratchDirectory() {
  static const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                                ? "/dev/shm"
                                                : std::filesystem::temp_directory_path();
  static const ScratchDirectory scratch("lotto-form-fuzz", base);
  static const WorkingDirectoryScope inside(scratch.Path());
  static FileSystem* const previous = SetFileSystem(&gFiles);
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
