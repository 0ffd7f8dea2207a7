// The existence test the file writers ask before replacing a data file.
#pragma once

#include "text/ShortText.h"

// True only when `name` is not empty and names a file that can be opened for reading and closed
// again. Every failure (absent, a directory, unreadable) is the answer false; nothing is left
// pending for later file operations.
bool FileExists(const ShortText& name);
