// The console port's entries on POSIX: the terminal, and giving it back from a signal handler.
#include "console/ConsolePort.h"

#include <memory>

#include "console/posix/TerminalPort.h"
#include "console/posix/TerminalRawMode.h"

std::unique_ptr<ConsolePort> OpenConsolePort(EndingCleanup cleanup) {
  return std::make_unique<TerminalPort>(cleanup);
}

void GiveConsoleBack() noexcept {
  LeaveRawMode();
}
