// Writing a byte string to a descriptor completely: short writes are continued and interrupted
// writes retried, so a screen update, the runtime error report or a message on standard error
// is never cut. It only calls write(), so signal handlers use it too.
#pragma once

#include <string_view>

// 0 when every byte was written, else the errno of the write that failed.
[[nodiscard]] int WriteAll(int fd, std::string_view bytes) noexcept;
