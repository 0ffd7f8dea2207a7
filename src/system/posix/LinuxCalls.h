// The calls Linux has beyond POSIX, each behind one function, and what stands for each on a POSIX
// system without them (macOS, the BSDs). LinuxCalls.cpp makes Linux's own calls,
// LinuxCallsFallback.cpp POSIX's alone; CMake builds one of the two: the fallback where the
// system is not Linux, and on Linux too with LOTTO_PORTABLE_POSIX, so that it is tested there.
// Each function mirrors a call: it returns what the call returns (-1 with errno set when it
// fails); where the fallback has nothing to stand for a call it fails with EOPNOTSUPP or ENOSYS
// without a call, and the caller takes its portable way, which it takes on an old kernel too.
//
//   Linux                          the fallback
//   statx's attributes (a mount's  fstatat, and st_flags where the system has them (immutable,
//   root, immutable, append-only)  append-only; BSD's chflags); no mount's root: a bind mount on
//                                  the directory's own file system is found by the rename
//   open with O_PATH | O_DIRECTORY O_SEARCH | O_DIRECTORY where the system has it, else
//   (a directory searched, not     O_RDONLY | O_DIRECTORY, which such a directory refuses: the
//   read)                          run stops there as for any directory it may not use
//   O_PATH and the reopen through  none (EOPNOTSUPP): the caller opens the name never waiting,
//   /proc/self/fd                  without a controlling terminal, and compares what it opened
//   O_NOATIME (a read that leaves  none (0): the read updates the access time as any read does
//   the access time)
//   syncfs                         sync, then fsync of the descriptor at hand
//   getrandom                      none (ENOSYS): the caller reads /dev/urandom
//   pipe2                          pipe, then fcntl for close-on-exec and non-blocking
//   SIGRTMIN to SIGRTMAX           the same where the system has real-time signals, else none
#pragma once

#include <sys/types.h>

#include <cstddef>

// What the kernel says of a name's file without opening it; each false where it says nothing.
struct NameAttributes {
  bool mountRoot = false;   // the root of a mount
  bool immutable = false;   // no change at all, not even a rename over it
  bool appendOnly = false;  // only appended to
};

// The attributes of `name` in `dirFd`, a symbolic link itself and not its target.
[[nodiscard]] int StatNameAttributes(int dirFd, const char* name, NameAttributes& out) noexcept;

// A descriptor of the directory `path` for the names in it alone: one the user may search but not
// read.
[[nodiscard]] int OpenSearchOnlyDirectory(const char* path) noexcept;

// A descriptor of what `name` in `dirFd` holds that opens nothing (a pipe or a device is not
// opened by it), not following a symbolic link, to be looked at before it is read.
[[nodiscard]] int OpenPathOnly(int dirFd, const char* name) noexcept;
// The very file `pathFd` (from OpenPathOnly) holds, opened for reading, never waiting and without
// becoming a controlling terminal, whatever its name holds now; with `keepAccessTime` as
// KeepAccessTimeFlag says.
[[nodiscard]] int ReopenForReading(int pathFd, bool keepAccessTime) noexcept;
// The open flag that reads a file without updating its access time (which only its owner or root
// may ask), or 0 where the system has none.
[[nodiscard]] int KeepAccessTimeFlag() noexcept;

// Everything written to the file system that `fd` is on made durable.
[[nodiscard]] int SyncFileSystemOf(int fd) noexcept;

// `size` bytes from the kernel's random source, never waiting for it: the count it gave.
[[nodiscard]] ssize_t KernelRandomBytes(void* data, std::size_t size) noexcept;

// A pipe whose two ends are closed on exec and never block.
[[nodiscard]] int MakeWakePipe(int ends[2]) noexcept;

// The real-time signals: first to last, none where first > last.
struct SignalRange {
  int first = 1;
  int last = 0;
};
[[nodiscard]] SignalRange RealTimeSignals() noexcept;

// True where Linux's calls are made, false where the fallback stands for them: for the tests of
// what only Linux's calls can do.
[[nodiscard]] bool LinuxCallsInUse() noexcept;
