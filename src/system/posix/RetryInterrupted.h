// The one place a system call interrupted by a signal (EINTR) is made again, for the terminal
// layer and the file layer alike: callers never see EINTR. Signals arrive often while the form
// waits (window resizes, stop and continue), so every read, write, poll and tcsetattr of the
// terminal and every file operation goes through this. close() is the exception and never goes
// through here: on Linux the descriptor is gone after an interrupted close, and a second close
// could hit a descriptor opened meanwhile.
#pragma once

#include <cerrno>

template <typename Call>
auto RetryInterrupted(Call call) noexcept(noexcept(call())) {
  for (;;) {
    const auto result = call();
    if (result != -1 || errno != EINTR) return result;
  }
}
