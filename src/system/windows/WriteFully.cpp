// The write-all loop over WriteFile, in pieces a DWORD can count.
#include "system/windows/WriteFully.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::size_t kLargestPiece = 1U << 30;

}  // namespace

DWORD WriteFully(HANDLE handle, std::string_view bytes, DWORD whenNothingTaken) noexcept {
  while (!bytes.empty()) {
    const auto piece = static_cast<DWORD>(std::min(bytes.size(), kLargestPiece));
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), piece, &written, nullptr)) return ::GetLastError();
    if (written == 0) return whenNothingTaken;
    bytes.remove_prefix(written);
  }
  return ERROR_SUCCESS;
}
