// The counts of a build without coverage: there are none to write, so the ends that flush them
// cost nothing.
#include "system/CoverageCounts.h"

void FlushCoverageCounts() noexcept {}
