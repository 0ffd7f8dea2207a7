// The run port on POSIX: the real-time clock in local time, chdir, descriptors 0, 1 and 2, and
// _exit.
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "run/RunPort.h"
#include "run/posix/CanonicalInput.h"
#include "run/posix/StandardLines.h"
#include "system/posix/SystemMessage.h"
#include "system/posix/WriteFully.h"

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return {argv + 1, argv + argc};
}

const HelpWords& PlatformHelpWords() noexcept {
  return kPosixHelpWords;
}

ClockReading ReadClock() noexcept {
  timespec now{};
  (void)::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  if (::localtime_r(&now.tv_sec, &local) == nullptr) return ClockReading{};
  return ClockReading{local.tm_hour, local.tm_min, local.tm_sec,
                      static_cast<int>(now.tv_nsec / 10'000'000)};
}

std::optional<std::string> EnterDirectory(const std::string& path) {
  if (::chdir(path.c_str()) == 0) return std::nullopt;
  return SystemMessage(errno);
}

bool WriteStandardOutput(std::string_view text) noexcept {
  return WriteFully(STDOUT_FILENO, text) == 0;
}

bool WriteStandardError(std::string_view text) noexcept {
  return WriteFully(STDERR_FILENO, text) == 0;
}

std::unique_ptr<form::LineChannel> OpenStandardLines() {
  return std::make_unique<StandardLines>(STDIN_FILENO, STDOUT_FILENO);
}

void RestoreStandardInput() noexcept {
  RestoreInputSettings();
}

void KeepReportReadable(int) noexcept {}

void MarkRunAsking() noexcept {}

void EndProcess(int status) noexcept {
  ::_exit(status);
}
