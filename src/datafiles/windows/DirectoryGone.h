// A data file's directory that has gone away while the run waited (removed from another system
// on a share, or under wine from the host) makes Windows answer "file not found" for a file in
// it, which the report would give as 2. That is the path that is not found: such an answer,
// when the current directory is not there any more, is taken for ERROR_PATH_NOT_FOUND, so the
// report says 3 as it does on POSIX.
#pragma once

#include <windows.h>

// `error`, or ERROR_PATH_NOT_FOUND for a "file not found" while the current directory is gone.
[[nodiscard]] DWORD WithDirectoryGone(DWORD error);
