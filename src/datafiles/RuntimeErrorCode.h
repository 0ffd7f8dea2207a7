// The runtime error code (the process's exit status) of a failed file operation, from the
// system's error number and whether the operation was reading or testing (IsReadingOperation) or
// writing. Each platform maps its own numbers, in its folder (datafiles/posix/), to the codes of
// the lottery program's family:
//
//   3  path not found          101  write not completed (a full disk)
//   4  too many open files     150  write-protected disk
//   5  access denied           152  drive not ready
//   8  not enough memory       160  device write fault
//                              161  device read fault
//                              162  general failure (everything else)
#pragma once

#include "datafiles/FileOperations.h"

[[nodiscard]] int RuntimeErrorCode(int errnum, FileOperation operation);
