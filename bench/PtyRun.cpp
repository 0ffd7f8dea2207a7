// The measuring side of a benchmark run: the scripted typing and what it costs, over the one
// pseudo-terminal harness the end-to-end tests use (PtyProgram).
//
// The harness keeps its own descriptor of the slave side open for the whole run, so the master
// never reports a hang-up before the child has opened the slave or once it has closed it; the end
// of a run is the child's exit as wait4 reports it, and the master is drained after that.
#include "PtyRun.h"

#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "PeakMemory.h"
#include "support/ScratchDirectory.h"
#include "support/posix/PtyProgram.h"

namespace {

using Clock = std::chrono::steady_clock;
using Duration = PtyProgram::Duration;

// The entries left in `directory`.
int EntryCount(const std::filesystem::path& directory) {
  std::error_code error;
  int count = 0;
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    ++count;
  }
  return count;
}

Duration Left(Clock::time_point deadline) {
  return std::max(Duration{0}, std::chrono::ceil<Duration>(deadline - Clock::now()));
}

// Waits until the output has been quiet for `quiet`; false when it still flows at `deadline`.
bool Settle(PtyProgram& program, std::chrono::milliseconds quiet, Clock::time_point deadline) {
  for (;;) {
    const auto quietEnd = Clock::now() + quiet;
    if (!program.ReadSome(Left(std::min(quietEnd, deadline)))) return Clock::now() < deadline;
    if (Clock::now() >= deadline) return false;
  }
}

bool IsPrintable(char key) {
  auto code = static_cast<unsigned char>(key);
  return code >= 32 && code != 127;
}

// Waits for the child to end, reading its output meanwhile. A run that already failed, or a
// child still there at the deadline, is killed with its whole process group.
void AwaitExit(PtyProgram& program, Clock::time_point deadline, PtyRunResult& result) {
  if (!result.failure.empty()) program.Kill();
  while (!program.WaitForExit(Duration{0})) {
    if (Clock::now() >= deadline) {
      result.failure = "did not exit before the deadline";
      program.Kill();
      break;
    }
    program.ReadSome(std::min(Left(deadline), Duration{5}));
  }
  while (program.ReadSome(Duration{0})) {
  }
  // Kilobytes on Linux. The figure also covers what the forked driver had resident before the
  // exec; the driver keeps little, so for any real program this is below its own peak.
  result.peakKiB = program.Usage().ru_maxrss;
  const int status = program.WaitStatus();
  if (WIFEXITED(status)) {
    result.exited = true;
    result.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
}

}  // namespace

PtyRunResult RunInPty(const PtyRunOptions& options) {
  PtyRunResult result;
  auto fail = [&result](const char* what) {
    result.failure = std::string(what) + ": " + std::strerror(errno);
    return result;
  };

  // The child starts in another directory, so a relative path is made absolute here.
  std::error_code pathError;
  std::string program = std::filesystem::absolute(options.program, pathError).string();
  if (pathError || access(program.c_str(), X_OK) != 0) return fail(options.program.c_str());

  // A fresh working directory for the child, removed with everything in it afterwards.
  std::optional<ScratchDirectory> directory;
  try {
    directory.emplace("lotto-bench");
  } catch (const std::exception&) {
    return fail("a scratch directory");
  }

  PtyOptions ptyOptions;
  ptyOptions.command = {program};
  ptyOptions.command.insert(ptyOptions.command.end(), options.arguments.begin(),
                            options.arguments.end());
  // Empty, LOTTO_SETUP_PLAIN is off: the form is measured whatever the user's own setting.
  ptyOptions.environment = {{"TERM", options.term}, {"LOTTO_SETUP_PLAIN", ""}};
  if (!options.locale.empty()) ptyOptions.environment.emplace_back("LC_ALL", options.locale);
  ptyOptions.directory = directory->String();
  ptyOptions.stderrOnTerminal = true;

  const Clock::time_point start = Clock::now();
  std::optional<PtyProgram> child;
  try {
    child.emplace(ptyOptions);
  } catch (const std::exception& error) {
    result.failure = error.what();
    return result;
  }
  auto deadline = [&options] { return Clock::now() + options.deadline; };

  result.promptSeen = child->ReadUntil(options.firstPrompt, options.deadline);
  result.firstPromptMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (!result.promptSeen) {
    result.failure = "the first prompt did not arrive";
  } else {
    if (!Settle(*child, options.settle, deadline())) result.failure = "the output never paused";
    result.firstScreenBytes = child->Output().size();
    result.firstPromptPeakKiB = PeakResidentKiB(child->Pid());
    std::string script;
    for (const std::string& answer : options.answers) script += answer + '\r';
    if (!result.failure.empty()) script.clear();
    for (char key : script) {
      const std::size_t before = child->Output().size();
      child->Type(std::string_view(&key, 1));
      // The answer to a key is all output from its first byte until the output pauses.
      const bool answered = child->ReadSome(options.deadline);
      const bool settled = answered && Settle(*child, options.settle, deadline());
      KeyOutput keyOutput;
      keyOutput.key = key;
      keyOutput.bytes = child->Output().size() - before;
      if (options.keepKeyOutput) keyOutput.output = child->Output().substr(before);
      result.keys.push_back(std::move(keyOutput));
      if (IsPrintable(key)) {
        result.echoBytes += result.keys.back().bytes;
        ++result.printableKeys;
      }
      // Every key of the dialogue shows something, the last one at least the cleared screen.
      if (!answered) {
        result.failure = "no output in answer to a key";
        break;
      }
      if (!settled) {
        result.failure = "the output never paused";
        break;
      }
    }
  }

  AwaitExit(*child, deadline(), result);
  result.totalBytes = child->Output().size();
  result.filesLeft = EntryCount(directory->Path());
  if (result.failure.empty() && !result.exited && result.signal != 0) {
    result.failure = std::string("ended by signal ") + strsignal(result.signal);
  }
  return result;
}
