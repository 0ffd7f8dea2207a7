// What makes a file in the directory one this user's runs could have made: a file (or a link)
// of the effective user's, writable by nobody else. Root is held to it as well: the sticky bit
// keeps other users from removing root's files, not root from acting on theirs.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "datafiles/FilePort.h"

// The effective user's.
[[nodiscard]] inline bool IsOwnFile(const struct stat& status) {
  return status.st_uid == ::geteuid();
}

[[nodiscard]] inline bool OthersMayWrite(const struct stat& status) {
  return (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// A regular file of the user's own, writable by nobody else, with no other hard link, as a record
// or a lock is.
[[nodiscard]] inline bool IsOwnSingleFile(const struct stat& status) {
  return S_ISREG(status.st_mode) && IsOwnFile(status) && !OthersMayWrite(status) &&
         status.st_nlink == 1;
}

// The refusal of a name the run must use that holds something not its own.
[[nodiscard]] inline SystemError NotOwnFile() {
  return SystemError{EPERM, "it is not a file this user's runs made", false};
}
