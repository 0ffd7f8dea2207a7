// Writing a byte string completely: short writes are continued and interrupted ones made again,
// so that a screen update, the runtime error report, a message on standard error or a data file
// is never cut. The one such loop of the program, for the terminal and the file layer alike. It
// calls nothing but the write it is given, so signal handlers use it too.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string_view>

#include "system/posix/RetryInterrupted.h"

// Writes `bytes` through `write(data, size)`, which acts like write(2): 0 when every byte went
// out, else the errno of the write that failed, or `whenNothingTaken` for a write that took no
// byte and reported no error (a loop over it would spin for ever).
template <typename Write>
[[nodiscard]] int WriteFullyWith(Write write, std::string_view bytes, int whenNothingTaken) {
  while (!bytes.empty()) {
    const auto written = RetryInterrupted([&] { return write(bytes.data(), bytes.size()); });
    if (written < 0) return errno;
    if (written == 0) return whenNothingTaken;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// Writes `bytes` to the descriptor `fd`; a descriptor that takes nothing at all is taken for
// gone (EIO).
[[nodiscard]] int WriteFully(int fd, std::string_view bytes) noexcept;
