// FileExists: whether a name stands for a file that can be opened for reading. Each platform
// realises it in its own folder. The data-file writers no longer ask it: the staged file set
// looks each name up itself, in more detail (see StagedFileSet.h).
#pragma once

#include "text/ShortText.h"

// True only when `name` is not empty and names a file that can be opened for reading and closed
// again; relative names are taken in the current directory. Every failure (absent, a directory,
// unreadable) is the answer false; nothing is left pending for later file operations.
bool FileExists(const ShortText& name);
