// The registry of temporary files written but not yet renamed into place, kept so that a signal
// or console-control handler can remove them. It is a fixed static array of name buffers with a
// lock-free flag each, so the handler reads it without allocating or locking, on the interrupted
// thread or on one of its own.
#pragma once

#include <cstddef>

#include "datafiles/DataFileNames.h"

// Longest temporary name the registry holds, without the terminating zero.
inline constexpr std::size_t kMaxTemporaryName = 63;

// Records `name` as `file`'s temporary before the file is created. False when the name is too
// long.
bool RegisterTemporaryFile(DataFile file, const char* name) noexcept;
// Forgets `file`'s temporary once it is renamed into place or removed.
void ForgetTemporaryFile(DataFile file) noexcept;

// For a signal or console-control handler that ends the run while files are being written:
// removes the files written so far that are not yet in place, and lets the directory's lock go.
// Async-signal-safe.
void RemoveTemporaryFilesForSignal() noexcept;
