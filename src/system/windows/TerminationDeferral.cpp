// The lock and the depth of the run's thread's holds. A slim reader/writer lock is released by the
// thread that took it, as here: the run's thread locks and unlocks; a handler locks it and keeps
// it until the process ends.
#include "system/windows/TerminationDeferral.h"

#include <windows.h>

namespace {

SRWLOCK gTerminating = SRWLOCK_INIT;
int gDepth = 0;  // the run's thread's alone

}  // namespace

void DeferTerminationEvents() noexcept {
  if (gDepth++ == 0) ::AcquireSRWLockExclusive(&gTerminating);
}

void AllowTerminationEvents() noexcept {
  if (gDepth == 0 || --gDepth > 0) return;
  // A handler that came meanwhile goes on from here.
  ::ReleaseSRWLockExclusive(&gTerminating);
}

void AwaitTerminationAllowed() noexcept {
  ::AcquireSRWLockExclusive(&gTerminating);
}
