// The runtime error code (the exit status) a failed file operation reports, from the system's
// error number and whether the operation was reading or writing.
#pragma once

#include "datafiles/FileOperations.h"

//   3  path not found          ENOENT ENOTDIR ENAMETOOLONG ELOOP
//   4  too many open files     EMFILE ENFILE
//   5  access denied           EACCES EPERM EISDIR ETXTBSY EBUSY
//   8  not enough memory       ENOMEM
// 101  write not completed     ENOSPC EDQUOT EFBIG
// 150  write-protected disk    EROFS
// 152  drive not ready         ENXIO ENODEV ENOMEDIUM
// 160  device write fault      EIO while writing, flushing, closing, renaming, removing
// 161  device read fault       EIO while reading or testing
// 162  general failure         everything else (ESTALE, ENOTCONN, ETIMEDOUT, ...)
int RuntimeErrorCode(int errnum, FileOperation operation);
