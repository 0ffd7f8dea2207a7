// The slots of the registry. A slot's flag is raised only after its name is complete and lowered
// before the name is written again, so a handler sees a whole name or none. A name the handler
// removes after its file was already renamed is simply absent: the removal then fails and
// nothing is lost.
#include "datafiles/TemporaryFileRegistry.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include "datafiles/FilePort.h"

namespace {

// Handlers may only touch atomics that never take a lock.
static_assert(std::atomic<bool>::is_always_lock_free);

char gNames[kDataFileCount][kMaxTemporaryName + 1];
std::atomic<bool> gInUse[kDataFileCount];

std::size_t SlotOf(DataFile file) {
  return static_cast<std::size_t>(file) - 1;
}

}  // namespace

bool RegisterTemporaryFile(DataFile file, const char* name) noexcept {
  const std::size_t length = std::strlen(name);
  const std::size_t slot = SlotOf(file);
  if (slot >= kDataFileCount || length > kMaxTemporaryName) return false;
  gInUse[slot].store(false);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(gNames[slot], name, length + 1);
  gInUse[slot].store(true);
  return true;
}

void ForgetTemporaryFile(DataFile file) noexcept {
  if (const std::size_t slot = SlotOf(file); slot < kDataFileCount) gInUse[slot].store(false);
}

void RemoveTemporaryFilesForSignal() noexcept {
  const int savedErrno = errno;
  for (std::size_t slot = 0; slot < kDataFileCount; ++slot) {
    if (gInUse[slot].load()) {
      RemoveNameForSignal(gNames[slot]);
      gInUse[slot].store(false);
    }
  }
  ReleaseLockForSignal();
  errno = savedErrno;
}
