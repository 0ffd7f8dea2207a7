// The entry of lotto-setup: the command line, the directory it names, the handlers of the
// termination signals with what an end undoes (kTerminationActions), then one run: by default
// the interactive one on the platform's console (start-up, the setup form, which writes the data
// files, the closing clear, and the console restored on every way out), or the plain
// dialogue, or the files written from the answers on the command line (RunWithoutForm.h), or
// the check of the data files, which changes nothing (CheckDirectory.h).
//
// Exit status: 0 after a normal run or --help/--version; 1 without a usable terminal or when it
// is lost, or when the plain dialogue's input ends or fails, or when --check finds something
// missing, invalid or unfinished; 2 for a bad command line or a directory that cannot be entered
// (or, for --check, read); the runtime error code when a data file cannot be written;
// 8 when memory runs out; death by the signal for every termination signal on POSIX, SIGINT
// included (Windows ends an interrupt with 255).
#include <array>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "console/ConsolePort.h"
#include "console/PortableConsole.h"
#include "console/TerminalErrors.h"
#include "datafiles/FileFailure.h"
#include "datafiles/TemporaryFileRegistry.h"
#include "form/SetupForm.h"
#include "run/CheckDirectory.h"
#include "run/CommandLine.h"
#include "run/FatalErrorStop.h"
#include "run/OutOfMemoryStop.h"
#include "run/RunPort.h"
#include "run/RunWithoutForm.h"
#include "run/StartAndClose.h"
#include "run/UsageText.h"
#include "system/CoverageCounts.h"
#include "system/TerminationHandlers.h"
#include "text/ShownValue.h"

namespace {

constexpr int kNoTerminal = 1;
constexpr int kBadCommandLine = 2;
constexpr int kTooManyOpenFiles = 4;

// What an end by a termination signal or a console-control event undoes before the process
// ends, in this order: the console restored (a terminal with the closing clear), standard
// input's settings (the plain dialogue's), the temporaries not yet in place and the lock file.
// Each does nothing where the run changed nothing, so every run has the same table.
constexpr std::array<TerminationAction, 3> kTerminationActions = {
    RestoreConsoleForTermination, RestoreStandardInput, RemoveTemporaryFilesForSignal};

int Complain(std::string_view message) {
  (void)WriteStandardError("lotto-setup: " + std::string(message) + "\n");
  return kNoTerminal;
}

// --help and --version: an answer that did not reach standard output (a full disk, a closed
// pipe) is no success, and says so where it can.
int WriteAnswer(const std::string& text, std::string_view what) {
  if (WriteStandardOutput(text)) return EXIT_SUCCESS;
  (void)WriteStandardError("lotto-setup: cannot write " + std::string(what) +
                           " to standard output\n");
  return EXIT_FAILURE;
}

// An exception nothing caught, or one thrown where none may be: the console first.
[[noreturn]] void RestoreConsoleAndAbort() noexcept {
  RestoreConsole();
  // The abort ends the process by SIGABRT, whose handler may not write the coverage counts.
  FlushCoverageCounts();
  std::abort();
}

// Keeps the console bound exactly as long as it exists.
class ConsoleBinding {
 public:
  explicit ConsoleBinding(PortableConsole& console) { BindConsole(&console); }
  ConsoleBinding(const ConsoleBinding&) = delete;
  ConsoleBinding& operator=(const ConsoleBinding&) = delete;
  ~ConsoleBinding() { BindConsole(nullptr); }
};

int RunOnTerminal(std::uint64_t seed) {
  PortableConsole console(OpenConsolePort());
  const ConsoleBinding binding(console);
  PrepareScreen(seed);
  try {
    RunSetupForm();
  } catch (const FileFailure& failure) {
    FatalErrorStop(failure);
  }
  RestoreScreen();
  console.Close();
  return EXIT_SUCCESS;
}

int RunProgram(int argc, char** argv) {
  OpenClosedStandardStreams();
  InstallOutOfMemoryStop();
  const std::vector<std::string> words = ProgramArguments(argc, argv);
  const std::vector<std::string_view> arguments(words.begin(), words.end());
  const CommandLine commandLine =
      ParseCommandLine(arguments, std::getenv("TERM"), std::getenv(kPlainSettingVariable));
  switch (commandLine.action) {
    case CommandLineAction::kHelp:
      return WriteAnswer(UsageText(PlatformHelpWords()), "the usage");
    case CommandLineAction::kVersion:
      return WriteAnswer(VersionText(PlatformHelpWords()), "the version");
    case CommandLineAction::kMisuse:
      (void)WriteStandardError("lotto-setup: " + commandLine.complaint + "\n" + UsageHint());
      return kBadCommandLine;
    default:
      break;
  }
  if (commandLine.action == CommandLineAction::kRun ||
      commandLine.action == CommandLineAction::kPlain) {
    MarkRunAsking();
  }
  if (const auto& directory = commandLine.directory) {
    const std::string name = ArgumentAsName(argc, argv, directory->argument, directory->offset);
    if (const std::optional<std::string> reason = EnterDirectory(name)) {
      (void)Complain(directory->spelt + ": " + QuotedValue(directory->path) + ": " + *reason);
      return kBadCommandLine;
    }
    // A failure on the directory later names it as given, not as "the current directory".
    NameDataDirectory(QuotedValue(directory->path));
  }
  const std::uint64_t seed = commandLine.seed ? *commandLine.seed : ClockSeed(ReadClock());

  // Before the run changes anything that an end would have to undo.
  if (const std::optional<std::string> refusal = InstallTerminationHandlers(kTerminationActions)) {
    return Complain(*refusal);
  }
  std::set_terminate(RestoreConsoleAndAbort);
  try {
    switch (commandLine.action) {
      case CommandLineAction::kAnswers:
        return RunFromAnswers(commandLine.answers, seed);
      case CommandLineAction::kPlain:
        return RunPlainOnStandardStreams(seed);
      case CommandLineAction::kCheck:
        return CheckDataDirectory();
      default:
        return RunOnTerminal(seed);
    }
  } catch (const TerminalUnavailable& error) {
    (void)Complain(error.what());
    return error.outOfDescriptors ? kTooManyOpenFiles : kNoTerminal;
  } catch (const TerminalLost& error) {
    return Complain(error.what());
  } catch (const std::exception& error) {
    return Complain(std::string("internal error: ") + error.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int status = RunProgram(argc, argv);
  PauseBeforeClosing(status);
  return status;
}
