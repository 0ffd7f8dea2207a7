// The system's terminal database (terminfo, read through libtinfo), asked what a terminal type
// does: whether it erases in the background colour last set (bce) and how many colours it shows.
// Only the database is read: the terminal itself is neither written nor asked.
#pragma once

#include <optional>

#include "console/TerminalTraits.h"

// What the database says of terminal type `type` (the value of TERM); nothing when it has no
// entry for it, when there is no database, or when the type is unset or empty.
[[nodiscard]] std::optional<TerminalDescription> DescribeTerminal(const char* type) noexcept;
