// The operations of the file layer as a FileFailure reports them, in one table: each row is an
// operation's name, its number, the verb its message uses ("cannot <verb> <file>: <reason>"),
// whether it only reads or tests (an I/O error there is a read fault, elsewhere a write fault),
// and what it is done on. The number is the second half of the reported location, so the
// numbers are fixed. The enum, the messages' verbs and the report's numbers are all read from
// this one table, so an operation is added or changed in one row.
//
// A failure on a name of the program's own (a temporary, a backup, a commit record) names that file
// in its message; the location's first half is the data file it belongs to, or 0 for a commit
// record.
#pragma once

#include <cstdint>

// clang-format off
#define LOTTO_FILE_OPERATIONS(ROW)                                                             \
  /*  operation          number  verb               access      on */                          \
  ROW(kOpenDirectory,      0x10, "open",             kReads)  /* the directory */              \
  ROW(kLockDirectory,      0x11, "lock",             kReads)  /* the directory */              \
  ROW(kTestFileSystem,     0x12, "examine",          kReads)  /* the directory (mounted ro) */ \
  ROW(kTestName,           0x20, "examine",          kReads)  /* a data file's name */         \
  ROW(kRefuseReadOnly,     0x21, "replace",          kReads)  /* one the user may not write */ \
  ROW(kRefuseNotAFile,     0x22, "replace",          kReads)  /* a directory, device... */     \
  ROW(kRefuseAnotherUsers, 0x23, "replace",          kReads)  /* another's, sticky dir */      \
  ROW(kRefuseImmutable,    0x24, "replace",          kReads)  /* an immutable data file */     \
  ROW(kRefuseAppendOnly,   0x25, "replace",          kReads)  /* an append-only data file */   \
  ROW(kRefuseMountPoint,   0x26, "replace",          kReads)  /* a mount point */              \
  ROW(kReadDirectory,      0x30, "read",             kReads)  /* the directory (leftovers) */  \
  ROW(kRemoveLeftover,     0x31, "remove",           kWrites) /* a stale temporary/backup */   \
  ROW(kReadRecord,         0x32, "read",             kReads)  /* a commit record found */      \
  ROW(kRemoveRecord,       0x33, "remove",           kWrites) /* a commit record done with */  \
  ROW(kCreate,             0x40, "create",           kWrites) /* a data file */                \
  ROW(kSetMode,            0x41, "set the mode of",  kWrites) /* a data file (old mode) */     \
  ROW(kWrite,              0x42, "write",            kWrites) /* a data file */                \
  ROW(kFlush,              0x43, "flush",            kWrites) /* a data file (fsync) */        \
  ROW(kClose,              0x44, "close",            kWrites) /* a data file */                \
  ROW(kKeepBackup,         0x45, "back up",          kWrites) /* a data file's old file */     \
  ROW(kSetOwner,           0x46, "set the owner of", kWrites) /* a data file (as root) */      \
  ROW(kRename,             0x50, "rename",           kWrites) /* a data file */                \
  ROW(kSyncDirectory,      0x51, "flush",            kWrites) /* the directory */              \
  ROW(kCreateRecord,       0x52, "create",           kWrites) /* the commit record */          \
  ROW(kWriteRecord,        0x53, "write",            kWrites) /* the commit record */          \
  ROW(kFlushRecord,        0x54, "flush",            kWrites) /* the commit record */          \
  ROW(kCloseRecord,        0x55, "close",            kWrites) /* the commit record */          \
  ROW(kRollBackRecord,     0x56, "roll back",        kWrites) /* the commit record */          \
  ROW(kRestore,            0x57, "restore",          kWrites) /* a data file's old file */     \
  ROW(kRemoveBackup,       0x58, "remove",           kWrites) /* a data file's backup */
// clang-format on

#define LOTTO_FILE_OPERATION_ENUMERATOR(operation, number, verb, access) operation = (number),
enum class FileOperation : std::uint16_t { LOTTO_FILE_OPERATIONS(LOTTO_FILE_OPERATION_ENUMERATOR) };
#undef LOTTO_FILE_OPERATION_ENUMERATOR

// The operation's number in the report's location.
std::uint16_t OperationNumber(FileOperation operation);
// The verb a message uses: "cannot <verb> <file>: <reason>".
const char* OperationWord(FileOperation operation);
// True for the operations that only read or test; an I/O error there is a read fault, elsewhere
// a write fault.
bool IsReadingOperation(FileOperation operation);
