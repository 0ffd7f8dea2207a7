// The program's UTF-8 text written to a standard handle so that it shows right. On a console it
// goes as UTF-16 (WriteConsoleW), which the console shows whatever its output code page is, so a
// folder's name or a typed answer is shown back as it was typed; to a pipe or a file it goes as
// the UTF-8 bytes it is.
#pragma once

#include <windows.h>

#include <string_view>

// True when `handle` is a console (input or output).
[[nodiscard]] bool IsConsole(HANDLE handle) noexcept;

// Writes `text` whole: ERROR_SUCCESS, or the error of the write that failed.
[[nodiscard]] DWORD WriteText(HANDLE handle, std::string_view text) noexcept;
