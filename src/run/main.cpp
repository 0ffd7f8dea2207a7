// The entry of lotto-setup: the command line, the directory it names, then one run: by default
// the interactive one on the platform's console (start-up, the setup form, which writes the data
// files, the closing clear, and the console given back on every way out), or the plain
// dialogue, or the files written from the answers on the command line (RunWithoutForm.h).
//
// Exit status: 0 after a normal run or --help/--version; 1 without a usable terminal or when it
// is lost, or when the plain dialogue's input ends or fails; 2 for a bad command line or a
// directory that cannot be entered; the runtime error code when a data file cannot be written;
// 8 when memory runs out; 255 after SIGINT; death by the signal for every other ending signal.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "console/ConsolePort.h"
#include "console/PlatformConsole.h"
#include "console/TerminalErrors.h"
#include "datafiles/FileFailure.h"
#include "datafiles/UnplacedFiles.h"
#include "form/SetupForm.h"
#include "run/AnswerOptions.h"
#include "run/Clock.h"
#include "run/CommandLine.h"
#include "run/FatalErrorStop.h"
#include "run/MemoryShortageStop.h"
#include "run/PrepareScreen.h"
#include "run/RestoreScreen.h"
#include "run/RunPort.h"
#include "run/RunWithoutForm.h"

namespace {

constexpr int kNoTerminal = 1;
constexpr int kBadCommandLine = 2;
constexpr int kTooManyOpenFiles = 4;

int Complain(std::string_view message) {
  (void)WriteStandardError("lotto-setup: " + std::string(message) + "\n");
  return kNoTerminal;
}

// An exception nothing caught, or one thrown where none may be: the console first.
[[noreturn]] void GiveConsoleBackAndAbort() noexcept {
  GiveConsoleBack();
  std::abort();
}

// Keeps the console bound exactly as long as it exists.
class ConsoleBinding {
 public:
  explicit ConsoleBinding(ConsoleBackend& console) { BindConsole(&console); }
  ConsoleBinding(const ConsoleBinding&) = delete;
  ConsoleBinding& operator=(const ConsoleBinding&) = delete;
  ~ConsoleBinding() { BindConsole(nullptr); }
};

int RunOnTerminal(std::uint64_t seed) {
  PlatformConsole console(OpenConsolePort(RemoveUnplacedFilesForSignal));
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

}  // namespace

int main(int argc, char** argv) {
  InstallMemoryShortageStop();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const CommandLine commandLine = ParseCommandLine(arguments, std::getenv("TERM"));
  switch (commandLine.action) {
    case CommandLineAction::kHelp:
      return WriteStandardOutput(UsageText()) ? EXIT_SUCCESS : EXIT_FAILURE;
    case CommandLineAction::kVersion:
      return WriteStandardOutput(VersionText()) ? EXIT_SUCCESS : EXIT_FAILURE;
    case CommandLineAction::kMisuse:
      (void)WriteStandardError("lotto-setup: " + commandLine.complaint + "\n" + UsageHint());
      return kBadCommandLine;
    default:
      break;
  }
  if (const auto& directory = commandLine.directory) {
    if (const std::optional<std::string> reason = EnterDirectory(directory->second)) {
      (void)Complain(directory->first + ": " + QuotedValue(directory->second) + ": " + *reason);
      return kBadCommandLine;
    }
  }
  const std::uint64_t seed = commandLine.seed ? *commandLine.seed : ClockSeed(ReadClock());

  std::set_terminate(GiveConsoleBackAndAbort);
  try {
    switch (commandLine.action) {
      case CommandLineAction::kAnswers:
        return RunFromAnswers(commandLine.answers, seed);
      case CommandLineAction::kPlain:
        return RunPlainOnStandardStreams(seed);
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
