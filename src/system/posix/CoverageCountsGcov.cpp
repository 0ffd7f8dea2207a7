// The counts of the coverage build (gcc --coverage), which libgcov writes at the normal exit and
// which this writes before the ends that skip the exit handlers.
#include <cstddef>
#include <cstdlib>

#include "system/CoverageCounts.h"

// libgcov's own: writes every object's counts now, once; the exit then writes nothing more.
extern "C" void __gcov_dump(void);  // NOLINT(bugprone-reserved-identifier): libgcov's name

namespace {

// Memory set aside at the start for libgcov to write the counts with: it does not check its
// allocations, and the stop for lack of memory writes them when nothing is left. Freed just before
// they are written; a run that could not have it at the start leaves that stop uncounted.
constexpr std::size_t kReserve = 64 * 1024;
void* gReserve = std::malloc(kReserve);  // NOLINT(cppcoreguidelines-no-malloc): freed, never used

}  // namespace

void FlushCoverageCounts() noexcept {
  if (gReserve == nullptr) return;
  std::free(gReserve);  // NOLINT(cppcoreguidelines-no-malloc)
  __gcov_dump();
}
