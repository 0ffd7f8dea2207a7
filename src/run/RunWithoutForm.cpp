// The runs without the form. The entry's termination handlers answer a signal here as in the
// form; the console is never opened, so they restore nothing of it.
#include "run/RunWithoutForm.h"

#include <memory>
#include <string>
#include <string_view>

#include "datafiles/DataFiles.h"
#include "datafiles/FileFailure.h"
#include "datafiles/RandomNumbers.h"
#include "form/PlainDialogue.h"
#include "run/FatalErrorStop.h"
#include "run/RunPort.h"

namespace {

constexpr int kStreamFailure = 1;

int Complain(std::string_view message) {
  (void)WriteStandardError("lotto-setup: " + std::string(message) + "\n");
  return kStreamFailure;
}

}  // namespace

int RunFromAnswers(const LotterySettings& answers, std::uint64_t seed) {
  SeedRandom(seed);
  gLotterySettings = answers;
  try {
    CreateDataFiles(gLotterySettings);
  } catch (const FileFailure& failure) {
    FatalErrorStop(failure, FailureReader::kStreams);
  }
  return 0;
}

int RunPlainOnStandardStreams(std::uint64_t seed) {
  SeedRandom(seed);
  const std::unique_ptr<form::LineChannel> lines = OpenStandardLines();
  try {
    if (!RunPlainDialogue(*lines)) {
      return Complain("the input ended before the answers were confirmed; no file was written");
    }
  } catch (const FileFailure& failure) {
    // The stop ends the process at once: the input's settings are restored first.
    RestoreStandardInput();
    FatalErrorStop(failure, FailureReader::kStreams);
  } catch (const StreamFailure& failure) {
    return Complain(failure.what());
  }
  return 0;
}
