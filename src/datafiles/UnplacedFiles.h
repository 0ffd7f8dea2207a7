// The registry of temporary files written but not yet renamed into place, kept so that a signal
// handler can remove them (RemoveUnplacedFilesForSignal in DataFiles.h). It is a fixed static
// array of name buffers with a flag each, so the handler reads it without allocating or locking.
#pragma once

#include <cstddef>

// Longest temporary name the registry holds, without the terminating zero.
inline constexpr std::size_t kMaxUnplacedName = 63;

// Records `name` in `slot` (0 to 7) before the file is created. False when the name is too long.
bool RegisterUnplacedFile(std::size_t slot, const char* name) noexcept;
// Forgets `slot` once its file is renamed into place or removed.
void ForgetUnplacedFile(std::size_t slot) noexcept;
