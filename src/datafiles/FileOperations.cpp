// How each file-layer operation is named in a message and whether it reads or writes.
#include "datafiles/FileOperations.h"

// Describe in FileFailure.cpp puts the word between "cannot " and the path, so each must read
// straight into a name: kKeepBackup on TICKET1.LOT gives "cannot back up TICKET1.LOT". The results
// are string literals, which a caller must not free.
const char* OperationWord(FileOperation operation) {
  switch (operation) {
    case FileOperation::kOpenDirectory:
      return "open";
    case FileOperation::kLockDirectory:
      return "lock";
    case FileOperation::kTestFileSystem:
    case FileOperation::kTestName:
      return "examine";
    // The refusals share one verb, so the message relies on the reason given to ThrowRefusal to
    // tell them apart.
    case FileOperation::kRefuseReadOnly:
    case FileOperation::kRefuseNotAFile:
    case FileOperation::kRefuseAnotherUsers:
    case FileOperation::kRefuseImmutable:
    case FileOperation::kRefuseAppendOnly:
    case FileOperation::kRefuseMountPoint:
      return "replace";
    case FileOperation::kReadDirectory:
    case FileOperation::kReadRecord:
      return "read";
    case FileOperation::kRemoveLeftover:
    case FileOperation::kRemoveRecord:
    case FileOperation::kRemoveBackup:
      return "remove";
    case FileOperation::kCreate:
    case FileOperation::kCreateRecord:
      return "create";
    case FileOperation::kSetMode:
      return "set the mode of";
    case FileOperation::kSetOwner:
      return "give away";
    case FileOperation::kWrite:
    case FileOperation::kWriteRecord:
      return "write";
    // File, directory and commit record share this word too; the path after it shows which was
    // meant.
    case FileOperation::kFlush:
    case FileOperation::kSyncDirectory:
    case FileOperation::kFlushRecord:
      return "flush";
    case FileOperation::kClose:
    case FileOperation::kCloseRecord:
      return "close";
    case FileOperation::kKeepBackup:
      return "back up";
    case FileOperation::kRename:
      return "rename";
    case FileOperation::kTurnRecordBack:
      return "turn back";
    case FileOperation::kRestore:
      return "restore";
  }
  // Keeps the message readable for a value that matches no case.
  return "use";
}

bool IsReadingOperation(FileOperation operation) {
  switch (operation) {
    case FileOperation::kOpenDirectory:
    case FileOperation::kLockDirectory:
    case FileOperation::kTestFileSystem:
    case FileOperation::kTestName:
    // A refusal comes from a test of the name, before anything is replaced, so it counts as
    // reading.
    case FileOperation::kRefuseReadOnly:
    case FileOperation::kRefuseNotAFile:
    case FileOperation::kRefuseAnotherUsers:
    case FileOperation::kRefuseImmutable:
    case FileOperation::kRefuseAppendOnly:
    case FileOperation::kRefuseMountPoint:
    case FileOperation::kReadDirectory:
    case FileOperation::kReadRecord:
      return true;
    // An operation not listed above counts as writing, so a new reading one needs its own case
    // here.
    default:
      return false;
  }
}
