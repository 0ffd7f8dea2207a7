// The POSIX error numbers mapped to the runtime error codes. An I/O error is a read fault while
// reading or testing and a write fault otherwise; a number not named here is a general failure
// (ESTALE, ENOTCONN, ETIMEDOUT, ...).
#include <cerrno>

#include "datafiles/RuntimeErrorCode.h"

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
