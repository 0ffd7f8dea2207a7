// The run port on POSIX: the real-time clock in local time, chdir, descriptors 0, 1 and 2, and
// _exit. The arguments and the messages are in the locale's character set, the program's text in
// UTF-8: they are turned at this edge, all but a name for chdir, which is the very bytes it came
// as.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string>
#include <string_view>

#include "console/posix/LocaleCharset.h"
#include "run/RunPort.h"
#include "run/posix/CanonicalInput.h"
#include "run/posix/PosixStandardLines.h"
#include "system/CoverageCounts.h"
#include "system/posix/RetryInterrupted.h"
#include "system/posix/SystemMessage.h"
#include "system/posix/WriteFully.h"

namespace {

LocaleCharset& LocaleText() {
  static LocaleCharset charset = LocaleCharset::FromEnvironment();
  return charset;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

void OpenClosedStandardStreams() noexcept {
  // open gives the lowest free descriptor: while it is below 3 it fills a closed stream.
  for (;;) {
    const int fd = RetryInterrupted([] { return ::open("/dev/null", O_RDWR | O_NOCTTY); });
    if (fd < 0) return;
    if (fd > STDERR_FILENO) {
      ::close(fd);
      return;
    }
  }
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(LocaleText().Decoded(argv[i]));
  return arguments;
}

const HelpWords& PlatformHelpWords() noexcept {
  return kPosixHelpWords;
}

ClockReading ReadClock() noexcept {
  timespec now{};
  (void)::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  // Without a local time the reading is all zeros, which ClockSeed turns into seed 0.
  if (::localtime_r(&now.tv_sec, &local) == nullptr) return ClockReading{};
  // Nanoseconds to hundredths: 420,000,000 gives 42.
  return ClockReading{local.tm_hour, local.tm_min, local.tm_sec,
                      static_cast<int>(now.tv_nsec / 10'000'000)};
}

std::string ArgumentAsName(int argc, char** argv, std::size_t argument, std::size_t offset) {
  if (argument + 1 >= static_cast<std::size_t>(argc)) return {};
  const std::string_view bytes = argv[argument + 1];
  return std::string(bytes.substr(std::min(offset, bytes.size())));
}

std::optional<std::string> EnterDirectory(const std::string& name) {
  if (::chdir(name.c_str()) == 0) return std::nullopt;
  return SystemMessage(errno);
}

bool WriteStandardOutput(std::string_view text) noexcept {
  return WriteFully(STDOUT_FILENO, text) == 0;
}

bool WriteStandardError(std::string_view text) noexcept {
  // ASCII is the same in every set a locale names, and is written without a byte allocated, as
  // the stop for lack of memory needs.
  if (IsAscii(text)) return WriteFully(STDERR_FILENO, text) == 0;
  try {
    return WriteFully(STDERR_FILENO, LocaleText().Encoded(text)) == 0;
  } catch (...) {
    return WriteFully(STDERR_FILENO, text) == 0;
  }
}

std::unique_ptr<form::LineChannel> OpenStandardLines() {
  return std::make_unique<PosixStandardLines>(STDIN_FILENO, STDOUT_FILENO);
}

void RestoreStandardInput() noexcept {
  RestoreInputSettings();
}

void PauseBeforeClosing(int) noexcept {}

void MarkRunAsking() noexcept {}

void EndProcess(int status) noexcept {
  // _exit skips the exit handlers, where the coverage build writes its counts.
  FlushCoverageCounts();
  ::_exit(status);
}
