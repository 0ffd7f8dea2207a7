// Opening for reading the very ordinary file a look at a name found, and nothing else: between
// the look and the open another user may have put a pipe, a device or another file under the
// name, and nothing of theirs is to be opened. The name is opened for its descriptor alone
// (O_PATH, which opens no pipe or device), that descriptor looked at, and only the file it holds
// opened, through /proc/self/fd. Where the system has no O_PATH or no /proc, the name is opened
// never waiting (O_NONBLOCK) and without becoming a controlling terminal, and what was opened is
// compared before anything is read.
#pragma once

#include <sys/stat.h>

#include "datafiles/FilePort.h"
#include "system/posix/UniqueDescriptor.h"

// Opens `name` in `dirFd` for reading into `file` while it is the ordinary file `expected`
// (device and inode) describes; anything else is refused as not this run's (EPERM).
// `keepAccessTime` reads without updating the file's access time (O_NOATIME), which only its
// owner or root may ask: anyone else is refused with EPERM.
[[nodiscard]] FileResult OpenExactFile(int dirFd, const char* name, const struct stat& expected,
                                       bool keepAccessTime, UniqueDescriptor& file);
