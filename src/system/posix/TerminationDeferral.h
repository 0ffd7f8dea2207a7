// Deferring the signals that end the process while the data files change names, the POSIX twin of
// system/windows/TerminationDeferral.h: every signal is blocked but SIGKILL and SIGSTOP, which
// cannot be, and the faults of the program itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL), which the
// kernel would deliver all the same. A signal that comes meanwhile stays pending and takes effect,
// with its usual handler (TerminationSignals.h), once allowed again. Kept beside the handlers in
// the system floor: the file layer holds the signals off, the handlers answer them once let
// through.
#pragma once

// The calls nest: only the outermost pair changes the mask.
void DeferTerminationSignals() noexcept;
void AllowTerminationSignals() noexcept;
