// DiskOperations: a traced run's calls turned into what they did to one directory on the disk, in
// the order made: the name operations the directory's own blocks record (a file made, linked,
// renamed, removed), what each file's own blocks and inode record (bytes written, a size, a mode,
// an owner), and what made any of it durable (a file's fsync, the directory's, syncfs, sync).
// These are what a power loss may keep or lose; CrashStates.h says which of them, under which
// model.
//
// The class of calls covered is every Linux call that changes a name or a file's bytes or makes
// something durable (open, openat, openat2 and creat with O_CREAT, O_TRUNC or O_TMPFILE; write,
// pwrite64, writev, pwritev, pwritev2; truncate, ftruncate, fallocate; link and linkat, also with
// AT_EMPTY_PATH or a /proc/self/fd path; rename, renameat, renameat2 with its flags; unlink,
// unlinkat, rmdir, mkdir, mkdirat, symlink, symlinkat; chmod, fchmod, fchmodat, fchmodat2, chown,
// lchown, fchown, fchownat; fsync, fdatasync, syncfs, sync, sync_file_range), the calls that move
// descriptors (close, close_range, dup, dup2, dup3, fcntl's F_DUPFD, fork and clone) and those
// that only look. Any other call on the directory, its files or its descriptors (copy_file_range,
// a shared writable mmap, an ioctl that sets flags, setxattr, mknod, ...) throws UnknownCall with
// the line: a change of the program's protocol never slips past the model unseen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DirectoryImage.h"
#include "StraceLog.h"

struct DiskOperation {
  enum class Kind {
    // Name operations.
    kCreate,           // `name` made for the new file `inode`
    kLink,             // `name` made for the existing file `inode`
    kRename,           // `name` moved to `target`, replacing what `target` held
    kExchange,         // `name` and `target` swapped
    kRemove,           // `name` removed
    kMakeDirectory,    // `name` made for the new directory `inode`
    kRemoveDirectory,  // the empty directory `name` removed
    kSymlink,          // `name` made for the new symbolic link `inode`
    // A file's own.
    kWrite,        // `bytes` at `offset` of `inode`
    kResize,       // `inode` cut or extended with zeros to `size`
    kZero,         // `size` bytes at `offset` of `inode` made zeros, its size kept
    kChangeMode,   // `inode` given `mode`
    kChangeOwner,  // `inode` given `owner` and `group`
    // What makes something durable.
    kSyncFile,      // fsync: `inode`'s bytes, size, mode and owner
    kSyncFileData,  // fdatasync: `inode`'s bytes and size
    kSyncNames,     // the directory's fsync: every name operation before it
    kSyncAll,       // syncfs, sync: everything before it
  };
  Kind kind = Kind::kWrite;
  std::string name;
  std::string target;
  int inode = -1;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::string bytes;
  unsigned mode = 0;
  unsigned owner = 0;
  unsigned group = 0;
  // Earlier name operations (their indices) that made a name this one uses, or removed one it
  // makes anew: it can reach the disk only after them.
  std::vector<std::size_t> needs;
  // A rename over a name that held a file: ext4 writes the moved file's data with it.
  bool replaces = false;
  std::string call;  // the traced line

  [[nodiscard]] bool IsNameOperation() const { return kind <= Kind::kSymlink; }
  [[nodiscard]] bool IsFileOperation() const {
    return kind >= Kind::kWrite && kind <= Kind::kChangeOwner;
  }
  [[nodiscard]] bool IsSync() const { return kind >= Kind::kSyncFile; }
};

class UnknownCall : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Everything the disk may hold of a run: the directory before it, the files it made (as they were
// made: empty, with their mode and owner), and its operations.
struct TracedRun {
  std::string directory;  // its path as the trace shows it
  DirectoryImage before;
  std::map<int, ImageFile> made;
  std::vector<DiskOperation> operations;
};

// A whole-write's fate in a crash (DiskOperation::kWrite); any other operation is applied or not.
enum class WriteFate { kWhole, kFirstByte, kHalf, kAllButLast, kZeros };

// `image` with `operation` applied, a write as `fate` leaves it; the files of `made` are there to
// be named. Unnamed files stay in the image until PruneImage.
void ApplyOperation(DirectoryImage& image, const std::map<int, ImageFile>& made,
                    const DiskOperation& operation, WriteFate fate = WriteFate::kWhole);
// Drops the files no name holds.
void PruneImage(DirectoryImage& image);

// The calls of a run in `directory` (its path as strace -y shows it) turned into operations on it.
class DiskOperationTracer {
 public:
  // `before` is the directory when the run starts; the run's first process has `umask` and works
  // in `workingDirectory`; the files it makes are `owner`'s and `group`'s.
  DiskOperationTracer(const std::string& directory, DirectoryImage before,
                      const std::string& workingDirectory, unsigned umask, unsigned owner,
                      unsigned group);
  ~DiskOperationTracer();
  DiskOperationTracer(const DiskOperationTracer&) = delete;
  DiskOperationTracer& operator=(const DiskOperationTracer&) = delete;

  // Throws UnknownCall for a call on the directory outside the model, or one the model cannot
  // follow (a descriptor on it never seen opened, a path below it).
  void Consume(const TracedCall& call);

  [[nodiscard]] TracedRun Run() const;
  // The directory as every operation so far leaves it: what the real one must hold after the run.
  [[nodiscard]] DirectoryImage Now() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// All of `calls` through one tracer. Throws UnknownCall.
TracedRun TraceDiskOperations(const std::vector<TracedCall>& calls, const std::string& directory,
                              const DirectoryImage& before, unsigned umask, unsigned owner,
                              unsigned group, DirectoryImage* after = nullptr);
