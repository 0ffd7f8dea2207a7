// A number from the system's random source, for names nobody can guess in advance.
#pragma once

#include <cstdint>

// From getrandom(), or /dev/urandom where the system has no getrandom (or it fails); the
// process's number mixed with the clock and the draw's own count only where neither can be had,
// which is no worse than the names of old and still differs at every draw.
[[nodiscard]] std::uint64_t PosixRandomNumber() noexcept;
