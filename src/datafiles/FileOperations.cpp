// How each file-layer operation is named in a message and whether it reads or writes.
#include "datafiles/FileOperations.h"

const char* OperationWord(FileOperation operation) {
  switch (operation) {
    case FileOperation::kOpenDirectory:
      return "open";
    case FileOperation::kLockDirectory:
      return "lock";
    case FileOperation::kTestFileSystem:
    case FileOperation::kTestName:
      return "examine";
    case FileOperation::kRefuseReadOnly:
    case FileOperation::kRefuseNotAFile:
      return "replace";
    case FileOperation::kReadDirectory:
      return "read";
    case FileOperation::kRemoveLeftover:
      return "remove";
    case FileOperation::kCreate:
    case FileOperation::kSetMode:
      return "create";
    case FileOperation::kWrite:
      return "write";
    case FileOperation::kFlush:
    case FileOperation::kSyncDirectory:
      return "flush";
    case FileOperation::kClose:
      return "close";
    case FileOperation::kRename:
      return "rename";
  }
  return "use";
}

bool IsReadingOperation(FileOperation operation) {
  switch (operation) {
    case FileOperation::kOpenDirectory:
    case FileOperation::kLockDirectory:
    case FileOperation::kTestFileSystem:
    case FileOperation::kTestName:
    case FileOperation::kRefuseReadOnly:
    case FileOperation::kRefuseNotAFile:
    case FileOperation::kReadDirectory:
      return true;
    default:
      return false;
  }
}
