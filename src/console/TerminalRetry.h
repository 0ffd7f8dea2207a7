// The one place the terminal layer makes a system call again after a signal interrupted it
// (EINTR). Signals arrive often here (window resizes, stop and continue), and every read, write,
// poll and tcsetattr of the terminal goes through this.
#pragma once

#include <cerrno>

template <typename Call>
auto RetryOnInterrupt(Call call) noexcept {
  for (;;) {
    const auto result = call();
    if (result != -1 || errno != EINTR) return result;
  }
}
