// What the POSIX file layer tells the user directly: a line on standard error (a run skipping
// another user's record, or waiting for another run's lock), and the directory's path for it.
#pragma once

#include <string>
#include <string_view>

// Writes "lotto-setup: <line>" and a line feed to standard error; a failure goes unheard.
void PosixNotice(std::string_view line);
// The current directory's path, or "." where it cannot be found.
[[nodiscard]] std::string PosixDirectoryPath();
