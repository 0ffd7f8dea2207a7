// Writing a byte string completely to a Windows handle (a data file, standard output or error, a
// pipe): a short write is continued, so that a data file, the runtime error report or a message
// is never cut. The one such loop of the Windows build. It calls nothing but WriteFile, so the
// console-control handler uses it too.
#pragma once

#include <windows.h>

#include <string_view>

// Writes `bytes` to `handle` as they are (no line end is changed): ERROR_SUCCESS when every
// byte went out, else the error number of the write that failed, or `whenNothingTaken` for a
// write that took no byte and reported no error (a loop over it would spin for ever).
[[nodiscard]] DWORD WriteFully(HANDLE handle, std::string_view bytes,
                               DWORD whenNothingTaken = ERROR_WRITE_FAULT) noexcept;
