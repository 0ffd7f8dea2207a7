// UniqueHandle: the one owner of an open Windows handle (a file, the directory, the console's
// input and output, a pipe), for the console, the file layer and the run alike. The handle is
// closed exactly once: by Close() where the caller must know whether that worked (a written data
// file), else when the owner goes out of scope, where a failed close cannot be reported.
#pragma once

#include <windows.h>

class UniqueHandle {
 public:
  UniqueHandle() noexcept = default;
  // Takes `handle`; INVALID_HANDLE_VALUE and nullptr, which the system's calls give for "none",
  // are both held as nothing open.
  explicit UniqueHandle(HANDLE handle) noexcept;
  UniqueHandle(UniqueHandle&& other) noexcept;
  UniqueHandle& operator=(UniqueHandle&& other) noexcept;
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { (void)Close(); }

  [[nodiscard]] HANDLE Get() const noexcept { return handle_; }
  [[nodiscard]] bool Valid() const noexcept { return handle_ != INVALID_HANDLE_VALUE; }

  // Closes now: 0, or the error number (GetLastError) of the close that failed. The handle is
  // released whatever the result. Does nothing when nothing is open.
  DWORD Close() noexcept;

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};
