// The coverage build's counts, written out before the process ends without the normal exit. A
// run ended by _exit (the fatal error stop, the stop for lack of memory) or by an abort the
// program chooses skips the exit handlers, where the coverage runtime writes its counts, so
// those ends call this first. CMake builds the realisation that writes the counts for the
// coverage build (LOTTO_COVERAGE) and the one that does nothing for every other build.
#pragma once

// Writes the counts gathered so far; nothing outside the coverage build. Not async-signal-safe
// in the coverage build (the runtime opens files and allocates): never called from a signal
// handler, where an end is left uncounted instead.
void FlushCoverageCounts() noexcept;
