// The program's UTF-8 text written to a standard handle so that it shows right. On a console it
// goes as UTF-16 (WriteConsoleW), which the console shows whatever its output code page is, so a
// folder's name, a typed answer or a letter a message names is shown as it was typed, also
// through a handle to the console opened for writing alone (cmd's 2>CON); to a pipe, a file or
// another device it goes as the UTF-8 bytes it is.
#pragma once

#include <windows.h>

#include <string_view>

// True when `handle` is a console (input or output).
[[nodiscard]] bool IsConsole(HANDLE handle) noexcept;

// Writes `text` whole: ERROR_SUCCESS, or the error of the write that failed.
[[nodiscard]] DWORD WriteText(HANDLE handle, std::string_view text) noexcept;
