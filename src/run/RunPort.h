// The run port: what the run asks of the platform besides its console and its files: the time
// of day for the seed, the process's two standard streams, and the end of the process. Each
// platform realises it in its own folder (run/posix/).
#pragma once

#include <string_view>

#include "run/Clock.h"

// The local time of day now.
[[nodiscard]] ClockReading ReadClock() noexcept;

// Writes `text` whole to the process's standard output, or its standard error; false when the
// stream did not take all of it.
bool WriteStandardOutput(std::string_view text) noexcept;
bool WriteStandardError(std::string_view text) noexcept;

// Ends the process at once with `status`: no destructor, exit handler or stream buffer runs.
[[noreturn]] void EndProcess(int status) noexcept;
