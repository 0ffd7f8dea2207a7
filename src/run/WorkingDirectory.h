// -C DIR: the run moves into DIR before anything is shown, so every data file is written there
// and every report keeps naming the files by their own names.
#pragma once

#include <string>

// Makes `path` the working directory: 0, or the errno of the failure.
[[nodiscard]] int EnterDirectory(const std::string& path) noexcept;
