// A number from the system's random source on Windows, for names nobody can guess in advance.
#pragma once

#include <cstdint>

// From RtlGenRandom; the process's number mixed with the tick count where it fails.
[[nodiscard]] std::uint64_t WindowsRandomNumber() noexcept;
