// A number from the system's random source, for names nobody can guess in advance.
#pragma once

#include <cstdint>

// From getrandom(), or /dev/urandom where the system has no getrandom; the process's number mixed
// with the clock only where neither can be had, which is no worse than the names of old.
[[nodiscard]] std::uint64_t PosixRandomNumber() noexcept;
