// The one place a file-layer call interrupted by a signal (EINTR) is made again: the caller never
// sees EINTR. close() is the exception and never goes through here: on Linux the descriptor is
// gone after an interrupted close, and a second close could hit a descriptor opened meanwhile.
#pragma once

#include <cerrno>

template <typename Call>
auto RetryInterrupted(Call call) {
  for (;;) {
    const auto result = call();
    if (result != -1 || errno != EINTR) return result;
  }
}
