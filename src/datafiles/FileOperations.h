// The operations of the file layer as a FileFailure reports them. An operation's number is the
// second half of the reported location, so the numbers are fixed:
//
//   number  operation           word in the message   on
//   0x10    open directory      "open"                the directory
//   0x11    lock directory      "lock"                the directory
//   0x12    test file system    "examine"             the directory (read-only mount)
//   0x20    test name           "examine"             a data file's name (kind, may it be replaced)
//   0x21    refuse read-only    "replace"             a data file the user may not write
//   0x22    refuse non-file     "replace"             a directory or device of a data file's name
//   0x23    refuse another's    "replace"             another user's data file, sticky directory
//   0x24    refuse immutable    "replace"             an immutable data file
//   0x25    refuse append-only  "replace"             an append-only data file
//   0x26    refuse mount point  "replace"             a data file something is mounted on
//   0x30    read directory      "read"                the directory (leftovers of other runs)
//   0x31    remove leftover     "remove"              a data file's stale temporary or backup
//   0x32    read record         "read"                a commit record found in the directory
//   0x33    remove record       "remove"              a commit record that is done with
//   0x40    create temporary    "create"              a data file
//   0x41    set mode            "set the mode of"     a data file (the old file's permissions)
//   0x42    write               "write"               a data file
//   0x43    flush               "flush"               a data file (fsync)
//   0x44    close               "close"               a data file
//   0x45    keep backup         "back up"             a data file (its old file, a backup name)
//   0x46    set owner           "give away"           a data file (the old file's owner, as root)
//   0x50    rename into place   "rename"              a data file
//   0x51    sync directory      "flush"               the directory
//   0x52    create record       "create"              the commit record
//   0x53    write record        "write"               the commit record
//   0x54    flush record        "flush"               the commit record
//   0x55    close record        "close"               the commit record
//   0x56    turn record back    "turn back"           the commit record (the set goes back)
//   0x57    restore             "restore"             a data file (its old file put back)
//   0x58    remove backup       "remove"              a data file's backup
//
// A failure on a name of the program's own (a temporary, a backup, a record) names that file in
// its message; the location's first half is the data file it belongs to, or 0 for a record.
#pragma once

#include <cstdint>

enum class FileOperation : std::uint16_t {
  kOpenDirectory = 0x10,
  kLockDirectory = 0x11,
  kTestFileSystem = 0x12,
  kTestName = 0x20,
  kRefuseReadOnly = 0x21,
  kRefuseNotAFile = 0x22,
  kRefuseAnotherUsers = 0x23,
  kRefuseImmutable = 0x24,
  kRefuseAppendOnly = 0x25,
  kRefuseMountPoint = 0x26,
  kReadDirectory = 0x30,
  kRemoveLeftover = 0x31,
  kReadRecord = 0x32,
  kRemoveRecord = 0x33,
  kCreate = 0x40,
  kSetMode = 0x41,
  kWrite = 0x42,
  kFlush = 0x43,
  kClose = 0x44,
  kKeepBackup = 0x45,
  kSetOwner = 0x46,
  kRename = 0x50,
  kSyncDirectory = 0x51,
  kCreateRecord = 0x52,
  kWriteRecord = 0x53,
  kFlushRecord = 0x54,
  kCloseRecord = 0x55,
  kTurnRecordBack = 0x56,
  kRestore = 0x57,
  kRemoveBackup = 0x58,
};

// The verb a message uses: "cannot <verb> <file>: <reason>".
const char* OperationWord(FileOperation operation);
// True for the operations that only read or test; an I/O error there is a read fault, elsewhere
// a write fault.
bool IsReadingOperation(FileOperation operation);
