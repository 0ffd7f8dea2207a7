// The counts of the coverage build (gcc --coverage), which libgcov writes at the normal exit.
// Besides writing them before the ends that skip the exit handlers, this keeps each user's counts
// apart: ctest gives every test a data directory of its own (GCOV_PREFIX), and libgcov makes its
// folders there 0755 and its files under the process's umask, so a run as another user (the
// shared-directory tests, the refused runs, --check as nobody) would be refused the folders that
// the first run made and would complain. At its end each process writes instead into a folder of
// its own user's under that directory, with libgcov's complaints in a file beside its counts,
// never on standard error, which the tests compare. Without GCOV_PREFIX (the coverage build run by
// hand) libgcov writes beside the objects as usual.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "system/CoverageCounts.h"

// libgcov's own: writes every object's counts now, once; the exit then writes nothing more.
extern "C" void __gcov_dump(void);  // NOLINT(bugprone-reserved-identifier): libgcov's name

namespace {

// Memory set aside at the start for libgcov to write the counts with: it does not check its
// allocations, and the stop for lack of memory writes them when nothing is left. Freed just before
// they are written; a run that could not have it at the start leaves that stop uncounted.
constexpr std::size_t kReserve = std::size_t{64} * 1024;
void* gReserve = std::malloc(kReserve);  // NOLINT(cppcoreguidelines-no-malloc): freed, never used

bool gKeptApart = false;

// Points libgcov at this user's folder under the test's directory. Changed at the end alone, so
// that the processes this one started were given the test's own directory and make their own
// user's folder there in turn.
void KeepCountsApart() noexcept {
  if (gKeptApart) return;
  gKeptApart = true;
  std::free(gReserve);  // NOLINT(cppcoreguidelines-no-malloc)
  const char* prefix = std::getenv("GCOV_PREFIX");
  if (prefix == nullptr || *prefix == '\0') return;
  static char own[4096];
  static char errors[4096 + 32];
  const int length =
      std::snprintf(own, sizeof own, "%s/uid-%lu", prefix, static_cast<unsigned long>(::geteuid()));
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof own) return;
  // The test's directory is every user's: whoever ends first makes it.
  if (::mkdir(prefix, 0777) == 0) (void)::chmod(prefix, 0777);
  if (::mkdir(own, 0755) != 0 && errno != EEXIST) return;
  (void)std::snprintf(errors, sizeof errors, "%s/gcov-errors.log", own);
  if (::setenv("GCOV_PREFIX", own, 1) != 0) return;
  (void)::setenv("GCOV_ERROR_FILE", errors, 1);
}

// Destroyed in exit(), before the destructors through which libgcov writes the counts, which the
// loader runs after every exit handler.
struct CountsKeptApartAtExit {
  CountsKeptApartAtExit() = default;
  CountsKeptApartAtExit(const CountsKeptApartAtExit&) = delete;
  CountsKeptApartAtExit& operator=(const CountsKeptApartAtExit&) = delete;
  ~CountsKeptApartAtExit() { KeepCountsApart(); }
};

const CountsKeptApartAtExit gAtExit;

}  // namespace

void FlushCoverageCounts() noexcept {
  if (gReserve == nullptr) return;
  KeepCountsApart();
  __gcov_dump();
}
