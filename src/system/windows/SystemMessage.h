// The system's own words for a Windows error number, as the console's, the file layer's and the
// run's messages quote them: "Access denied". They are asked for in English, as the program's
// own messages are, and in the system's language where English is not installed; the line end
// and the closing full stop Windows puts after them are cut, so that they read inside a
// sentence as the POSIX ones do.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

[[nodiscard]] std::string SystemMessage(DWORD error);

// "`what`: <the system's words for error>".
[[nodiscard]] std::string WithSystemReason(std::string_view what, DWORD error);
