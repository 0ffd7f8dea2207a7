// The new-handler that ends the run: only calls that allocate nothing.
#include "run/OutOfMemoryStop.h"

#include <new>
#include <string_view>

#include "console/ConsolePort.h"
#include "datafiles/TemporaryFileRegistry.h"
#include "run/RunPort.h"

namespace {

constexpr int kNotEnoughMemory = 8;
// Complete at compile time, prefix and line end included, since joining strings during the stop
// would allocate.
constexpr std::string_view kSentence = "lotto-setup: not enough memory (runtime error 8)\n";

}  // namespace

void StopForLackOfMemory() noexcept {
  RestoreConsole();
  RestoreStandardInput();
  RemoveTemporaryFilesForSignal();
  (void)WriteStandardError(kSentence);
  // operator new calls its handler again and retries whenever it returns, so the stop must end the
  // process here.
  EndProcess(kNotEnoughMemory);
}

void InstallOutOfMemoryStop() noexcept {
  (void)std::set_new_handler(StopForLackOfMemory);
}
