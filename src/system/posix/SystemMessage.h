// The system's own words for an error number, as the terminal's and the file layer's messages
// quote them: "No space left on device".
#pragma once

#include <string>
#include <string_view>
#include <system_error>

inline std::string SystemMessage(int errnum) {
  return std::generic_category().message(errnum);
}

// "`what`: <the system's words for errnum>".
inline std::string WithSystemReason(std::string_view what, int errnum) {
  return std::string(what) + ": " + SystemMessage(errnum);
}
