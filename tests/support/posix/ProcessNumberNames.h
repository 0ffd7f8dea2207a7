// The numbers lotto-setup-traceable puts in the names of its temporaries and backups, worked
// out from its process number: the trace tests name those files in strace's path filter before
// the run, since strace follows exact paths alone.
#pragma once

#include <sys/types.h>

#include <cstdint>

// Above any process number, so that two attempts of one run never meet.
inline constexpr std::uint64_t kTraceableAttemptStep = 10'000'000'000ULL;

// The number of the run `pid`'s attempt `attempt` (from 0) at a name.
[[nodiscard]] constexpr std::uint64_t TraceableNumber(pid_t pid, std::uint64_t attempt) {
  return static_cast<std::uint64_t>(pid) + kTraceableAttemptStep * attempt;
}
