// The steps of RetryWhileBusy.
#include "datafiles/windows/BusyRetry.h"

// Retries a refused call after growing pauses, as long as HeldForAMoment accepts its error.
bool HeldForAMoment(DWORD error) noexcept {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
         error == ERROR_LOCK_VIOLATION;
}

BOOL RetryWhileBusy(const std::function<BOOL()>& attempt, const std::function<void(DWORD)>& pause) {
  for (const DWORD step : kBusyRetryStepsMs) {
    if (attempt()) return TRUE;
    const DWORD error = ::GetLastError();
    if (!HeldForAMoment(error)) return FALSE;
    pause(step);
    ::SetLastError(error);
  }
  // All seven pauses are used up, so this eighth try decides the result.
  return attempt();
}
