// The control handler, the crash filter and what they read. The actions are set before the
// handler is installed and never changed after; the mode is an atomic, since the handler reads it
// on its own thread; the event that tells a console read about an ending is made with the handler
// and never closed.
#include "system/windows/TerminationEvents.h"

#include <atomic>
#include <cstddef>

#include "system/TerminationHandlers.h"
#include "system/windows/EndThisProcess.h"
#include "system/windows/SystemMessage.h"
#include "system/windows/TerminationDeferral.h"

namespace {

// The status a run ended by an event reports, as one ended by SIGINT does on POSIX.
constexpr UINT kInterruptedStatus = 255;

const TerminationAction* gActions = nullptr;
std::size_t gActionCount = 0;
std::atomic<bool> gInterruptsIgnored{false};
std::atomic<bool> gTerminating{false};
std::atomic<bool> gInstalled{false};
HANDLE gTerminationEvent = nullptr;

void RunActions() noexcept {
  for (std::size_t i = 0; i < gActionCount; ++i) gActions[i]();
}

[[noreturn]] void End() noexcept {
  // Only the first event ends the run; any other waits here for the end it has begun.
  if (gTerminating.exchange(true)) {
    for (;;) ::Sleep(INFINITE);
  }
  if (gTerminationEvent != nullptr) (void)::SetEvent(gTerminationEvent);
  // A commit of the data files under way is let finish: the set is whole when the run ends.
  AwaitTerminationAllowed();
  RunActions();
  EndThisProcess(kInterruptedStatus);
}

BOOL WINAPI OnControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      if (gInterruptsIgnored.load()) return TRUE;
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
  RunActions();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

std::optional<std::string> InstallTerminationHandlers(std::span<const TerminationAction> actions) {
  if (gInstalled.load()) return std::nullopt;
  gActions = actions.data();
  gActionCount = actions.size();
  gTerminationEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (gTerminationEvent == nullptr || !::SetConsoleCtrlHandler(OnControlEvent, TRUE)) {
    return WithSystemReason("cannot answer the console's control events", ::GetLastError());
  }
  (void)::SetUnhandledExceptionFilter(OnCrash);
  gInstalled.store(true);
  return std::nullopt;
}

void IgnoreInterruptEvents() noexcept {
  gInterruptsIgnored.store(true);
}

bool AwaitTerminationEvent(DWORD milliseconds) noexcept {
  if (gTerminating.load()) return true;
  if (gTerminationEvent == nullptr) return false;
  return ::WaitForSingleObject(gTerminationEvent, milliseconds) == WAIT_OBJECT_0;
}
