// Whether the user may replace (or remove) a name in the directory, the POSIX way, told as the
// port's verdict. In the order the checks are made:
//
//   a mount point       the name is the root of a mount (statx, on Linux), or its device is not
//                       the directory's: no rename can replace it
//   immutable,          the file's attributes (statx, or st_flags where the system has them:
//   append-only         neither opens the file, so a pipe or a device put under the name is
//                       never opened) say so; a file system that does not report them has none
//   another user's      the directory is sticky, and neither the file nor the directory is the
//                       effective user's (who is not root)
//   read-only           the effective user may not write the file (faccessat with AT_EACCESS,
//                       which weighs the group's bits and ACLs too); or, for a user whom every
//                       access check lets pass (root), nobody has a write bit: the file was made
//                       read-only on purpose and is refused as the DOS read-only attribute was
//
// Only ordinary files are weighed for writing; a symbolic link is replaced, never followed.
#pragma once

#include <string>

#include "datafiles/FilePort.h"

[[nodiscard]] FileResult CheckReplaceableAt(int dirFd, const std::string& name,
                                            Replaceability& verdict);
