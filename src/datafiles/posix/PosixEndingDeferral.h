// Deferring the signals that end the process while the data files change names: every signal
// is blocked but SIGKILL and SIGSTOP, which cannot be, and the faults of the program itself
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL), which the kernel would deliver all the same. A signal that
// comes meanwhile stays pending and takes effect, with its usual handler, once allowed again.
// The calls nest: only the outermost pair changes the mask.
#pragma once

void DeferEndingSignals() noexcept;
void AllowEndingSignals() noexcept;
