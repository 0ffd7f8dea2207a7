// Ending the process at once with a status, as _exit does on POSIX: no destructor, exit handler
// or stream buffer runs, and no other thread goes on. For the run's end after a failure and for
// the console-control handler alike.
#pragma once

#include <windows.h>

[[noreturn]] inline void EndThisProcess(UINT status) noexcept {
  (void)::TerminateProcess(::GetCurrentProcess(), status);
  // TerminateProcess does not come back for the process itself; should it, this ends it too.
  ::ExitProcess(status);
}
