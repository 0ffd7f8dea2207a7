// Handing a handle on and closing it once.
#include "system/windows/UniqueHandle.h"

#include <utility>

// Folding nullptr into INVALID_HANDLE_VALUE leaves Valid() and Close() a single empty value to
// test for.
UniqueHandle::UniqueHandle(HANDLE handle) noexcept
    : handle_(handle == nullptr ? INVALID_HANDLE_VALUE : handle) {}

UniqueHandle::UniqueHandle(UniqueHandle&& other) noexcept
    : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}

UniqueHandle& UniqueHandle::operator=(UniqueHandle&& other) noexcept {
  if (this != &other) {
    (void)Close();
    handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
  }
  return *this;
}

DWORD UniqueHandle::Close() noexcept {
  if (handle_ == INVALID_HANDLE_VALUE) return ERROR_SUCCESS;
  // The member is emptied before CloseHandle runs, so a failed close leaves nothing for the
  // destructor to try again.
  const HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
  return ::CloseHandle(handle) ? ERROR_SUCCESS : ::GetLastError();
}
