// The unplaced-temporary registry and its signal-time removal. A slot's flag is raised only after
// its name is complete and lowered before the name is reused, with compiler fences between, so
// a handler that interrupts either step sees a whole name or none. A name the handler removes
// after its file was already renamed is simply absent: unlink() then fails and nothing is lost.
#include "datafiles/UnplacedFiles.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "datafiles/DataFileNames.h"
#include "datafiles/DataFiles.h"

namespace {

constexpr std::size_t kSlots = kDataFileCount + 1;

char gNames[kSlots][kMaxUnplacedName + 1];
volatile std::sig_atomic_t gInUse[kSlots];

}  // namespace

bool RegisterUnplacedFile(std::size_t slot, const char* name) noexcept {
  const std::size_t length = std::strlen(name);
  if (slot >= kSlots || length > kMaxUnplacedName) return false;
  gInUse[slot] = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(gNames[slot], name, length + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gInUse[slot] = 1;
  return true;
}

void ForgetUnplacedFile(std::size_t slot) noexcept {
  if (slot < kSlots) gInUse[slot] = 0;
}

void RemoveUnplacedFilesForSignal() noexcept {
  const int savedErrno = errno;
  for (std::size_t slot = 0; slot < kSlots; ++slot) {
    if (gInUse[slot] != 0) {
      std::atomic_signal_fence(std::memory_order_seq_cst);
      (void)::unlink(gNames[slot]);
      gInUse[slot] = 0;
    }
  }
  errno = savedErrno;
}
