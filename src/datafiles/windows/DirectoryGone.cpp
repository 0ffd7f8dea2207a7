// The current directory looked up by its full name, as every data file's name is given.
#include "datafiles/windows/DirectoryGone.h"

#include "datafiles/windows/LongPaths.h"

DWORD WithDirectoryGone(DWORD error) {
  if (error != ERROR_FILE_NOT_FOUND) return error;
  const DWORD attributes = ::GetFileAttributesW(PathHere(".").c_str());
  const DWORD lookUp = attributes == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_SUCCESS;
  ::SetLastError(error);
  if (lookUp == ERROR_FILE_NOT_FOUND || lookUp == ERROR_PATH_NOT_FOUND) return ERROR_PATH_NOT_FOUND;
  return error;
}
