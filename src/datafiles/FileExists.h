// FileExists: whether a name in the data files' directory holds a file, the question ReplaceFile
// asks of each data file's name: is there an old file to keep until the new set is committed?
// It never fails. The name is looked at, never opened, so a file's permissions do not matter: a
// read-only file, or one the user may not read, is there all the same and is kept.
#pragma once

#include <string>

#include "datafiles/FilePort.h"

// True when `name` holds an ordinary file, or a symbolic link (which the data file replaces and
// keeps as it is, never followed); false for the empty name, a name that holds nothing, a
// directory, a device or a pipe.
//
// A name that cannot be looked at counts as holding a file. Keeping one that is not there fails
// cleanly, with the set old, at the commit's first step; taking one that is there for absent
// would let the commit put the new file over it without a backup, and a rollback could then not
// bring it back.
[[nodiscard]] bool FileExists(PortDirectory& directory, const std::string& name);
