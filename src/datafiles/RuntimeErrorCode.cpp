// The mapping of system error numbers to the runtime error codes of the lottery program's family.
#include "datafiles/RuntimeErrorCode.h"

#include <cerrno>

int RuntimeErrorCode(int errnum, FileOperation operation) {
  switch (errnum) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
      return 5;
    case ENOMEM:
      return 8;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return 101;
    case EROFS:
      return 150;
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return 152;
    case EIO:
      return IsReadingOperation(operation) ? 161 : 160;
    default:
      return 162;
  }
}
