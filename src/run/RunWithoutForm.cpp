// The runs without the form. The signal handlers are the form's own, with a clean-up that also
// gives standard input its settings back; raw mode is never entered, so they touch no terminal
// settings of their own.
#include "run/RunWithoutForm.h"

#include <unistd.h>

#include <string>
#include <string_view>

#include "console/TerminalOutput.h"
#include "console/TerminalSignals.h"
#include "datafiles/DataFiles.h"
#include "datafiles/FileFailure.h"
#include "datafiles/RandomNumbers.h"
#include "form/PlainDialogue.h"
#include "run/CanonicalInput.h"
#include "run/FatalErrorStop.h"
#include "run/StandardLines.h"

namespace {

constexpr int kStreamFailure = 1;

void CleanUpForSignal() noexcept {
  RestoreInputSettings();
  RemoveUnplacedFilesForSignal();
}

int Complain(std::string_view message) {
  (void)WriteAll(STDERR_FILENO, "lotto-setup: " + std::string(message) + "\n");
  return kStreamFailure;
}

}  // namespace

int RunFromAnswers(const LotterySettings& answers, std::uint64_t seed) {
  InstallTerminalSignals(CleanUpForSignal);
  SeedRandom(seed);
  gLotterySettings = answers;
  try {
    CreateDataFiles();
  } catch (const FileFailure& failure) {
    FatalErrorStop(failure);
  }
  return 0;
}

int RunPlainOnStandardStreams(std::uint64_t seed) {
  InstallTerminalSignals(CleanUpForSignal);
  SeedRandom(seed);
  StandardLines lines(STDIN_FILENO, STDOUT_FILENO);
  try {
    if (!RunPlainDialogue(lines)) {
      return Complain("the input ended before the answers were confirmed; no file was written");
    }
  } catch (const FileFailure& failure) {
    // The stop ends the process at once: the input's settings go back first.
    RestoreInputSettings();
    FatalErrorStop(failure);
  } catch (const StreamFailure& failure) {
    return Complain(failure.what());
  }
  return 0;
}
