// The handler and what it reads. The cleanup and the mode are atomics, since the handler reads
// them on its own thread; the event that tells a console read about an ending is made with the
// handler and never closed.
#include "console/windows/ConsoleControl.h"

#include <atomic>

#include "console/TerminalErrors.h"
#include "system/windows/EndThisProcess.h"
#include "system/windows/EndingDeferral.h"
#include "system/windows/SystemMessage.h"

namespace {

// The status a run ended by an event reports, as one ended by SIGINT does on POSIX.
constexpr UINT kInterruptedStatus = 255;

std::atomic<EndingCleanup> gCleanup{nullptr};
std::atomic<bool> gFormRuns{false};
std::atomic<bool> gEnding{false};
std::atomic<bool> gInstalled{false};
HANDLE gEndingEvent = nullptr;

[[noreturn]] void End() noexcept {
  // Only the first event ends the run; any other waits here for the end it has begun.
  if (gEnding.exchange(true)) {
    for (;;) ::Sleep(INFINITE);
  }
  if (gEndingEvent != nullptr) (void)::SetEvent(gEndingEvent);
  // A commit of the data files under way is let finish: the set is whole when the run ends.
  AwaitEndingAllowed();
  GiveConsoleBack();
  if (const EndingCleanup cleanup = gCleanup.load()) cleanup();
  EndThisProcess(kInterruptedStatus);
}

BOOL WINAPI OnControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      if (gFormRuns.load()) return TRUE;
      End();
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      End();
    default:
      return FALSE;
  }
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  GiveConsoleBack();
  if (const EndingCleanup cleanup = gCleanup.load()) cleanup();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void InstallConsoleControl(EndingCleanup cleanup, bool form) {
  gCleanup.store(cleanup);
  gFormRuns.store(form);
  if (gInstalled.load()) return;
  gEndingEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (gEndingEvent == nullptr || !::SetConsoleCtrlHandler(OnControlEvent, TRUE)) {
    throw TerminalUnavailable(
        WithSystemReason("cannot answer the console's control events", ::GetLastError()));
  }
  (void)::SetUnhandledExceptionFilter(OnCrash);
  gInstalled.store(true);
}

bool AwaitEndingEvent(DWORD milliseconds) noexcept {
  if (gEnding.load()) return true;
  if (gEndingEvent == nullptr) return false;
  return ::WaitForSingleObject(gEndingEvent, milliseconds) == WAIT_OBJECT_0;
}
