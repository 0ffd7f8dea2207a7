// The operations of the file layer as a FileFailure reports them. An operation's number is the
// second half of the reported location, so the numbers are fixed:
//
//   number  operation           word in the message   on
//   0x10    open directory      "open"                the directory
//   0x11    lock directory      "lock"                the directory
//   0x12    test file system    "examine"             the directory (read-only mount)
//   0x20    test name           "examine"             a data file's name (absent, kind, mode)
//   0x21    refuse read-only    "replace"             a data file that is read-only
//   0x22    refuse non-file     "replace"             a directory or device of a data file's name
//   0x30    read directory      "read"                the directory (leftover temporaries)
//   0x31    remove leftover     "remove"              the directory
//   0x40    create temporary    "create"              a data file
//   0x41    set mode            "create"              a data file (the old file's permissions)
//   0x42    write               "write"               a data file
//   0x43    flush               "flush"               a data file (fsync)
//   0x44    close               "close"               a data file
//   0x50    rename into place   "rename"              a data file
//   0x51    sync directory      "flush"               the directory
#pragma once

#include <cstdint>

enum class FileOperation : std::uint16_t {
  kOpenDirectory = 0x10,
  kLockDirectory = 0x11,
  kTestFileSystem = 0x12,
  kTestName = 0x20,
  kRefuseReadOnly = 0x21,
  kRefuseNotAFile = 0x22,
  kReadDirectory = 0x30,
  kRemoveLeftover = 0x31,
  kCreate = 0x40,
  kSetMode = 0x41,
  kWrite = 0x42,
  kFlush = 0x43,
  kClose = 0x44,
  kRename = 0x50,
  kSyncDirectory = 0x51,
};

// The verb a message uses: "cannot <verb> <file>: <reason>".
const char* OperationWord(FileOperation operation);
// True for the operations that only read or test; an I/O error there is a read fault, elsewhere
// a write fault.
bool IsReadingOperation(FileOperation operation);
