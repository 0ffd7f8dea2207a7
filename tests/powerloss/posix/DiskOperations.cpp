// The model's handlers, one per traced call, found through one table; the calls that only look
// are a second table. Each handler resolves its names and descriptors against the work directory
// and records an operation only for a call that succeeded: a refused call changes nothing.
#include "DiskOperations.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <linux/fs.h>
#include <sys/mman.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

namespace {

// Replays traced system calls into a list of disk operations on one directory. Consume picks a
// handler by call name; the handler resolves paths and descriptors through the calling process's
// state, checks the result and passes an operation to Record. Record works out which earlier
// operations the new one depends on, applies it to the running image and notes who made or removed
// a name, so calls must arrive in the order they took effect. ApplyOperation also takes the fate
// of a write, so states with cut writes are built by the same code. Calls on the directory that
// the model cannot follow throw UnknownCall.
constexpr long long kAtCurrentDirectory = AT_FDCWD;
constexpr unsigned kModeBits = 07777;

// The calls that look at names or files and change nothing on the disk. A read or a seek moves a
// descriptor's position, which the handlers below keep.
const std::set<std::string> kLookingCalls = {
    "newfstatat",
    "fstat",
    "stat",
    "lstat",
    "statx",
    "statfs",
    "fstatfs",
    "access",
    "faccessat",
    "faccessat2",
    "getdents",
    "getdents64",
    "flock",
    "readlink",
    "readlinkat",
    "getxattr",
    "lgetxattr",
    "fgetxattr",
    "listxattr",
    "llistxattr",
    "flistxattr",
    "fadvise64",
    "utimensat",
    "futimesat",
    "utimes",
    "utime",
    "inotify_add_watch",
    "name_to_handle_at",
    "getcwd",
    "pread64",
    "preadv",
    "preadv2",
    "poll",
    "ppoll",
    "select",
    "pselect6",
    "execve",
    "readahead",
};

// ioctls that read a file's flags or attributes.
const std::set<unsigned long> kLookingIoctls = {static_cast<unsigned long>(FS_IOC_GETFLAGS),
                                                static_cast<unsigned long>(FS_IOC_FSGETXATTR),
                                                static_cast<unsigned long>(FS_IOC_GETVERSION)};

// Calls of other kinds whose first argument is a path: reached by name, they are on the directory
// when it names something there.
const std::set<std::string> kPathCalls = {"mknod",        "setxattr", "lsetxattr", "removexattr",
                                          "lremovexattr", "truncate", "chroot",    "acct",
                                          "swapon",       "mount",    "umount2",   "pivot_root"};

// Works on the text alone and looks up no symbolic links. "/a/./b/../c" leaves the parts a and c
// and gives "/a/c"; a ".." at the root is dropped, and a path with no parts left gives "/". A
// relative path comes out absolute as well, so callers join it to its base first.
std::string Normalised(const std::string& path) {
  std::vector<std::string> parts;
  std::stringstream stream(path);
  for (std::string part; std::getline(stream, part, '/');) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string joined;
  for (const std::string& part : parts) joined += "/" + part;
  return joined.empty() ? "/" : joined;
}

std::uint64_t SizeOf(const DirectoryImage& image, int inode) {
  return image.inodes.at(inode).bytes.size();
}

// Bytes past the end extend the file, with zeros in any gap: 2 bytes written at offset 5 of a
// 3-byte file give 7 bytes, of which bytes 3 and 4 are zero.
void WriteAt(std::string& file, std::uint64_t offset, std::string_view bytes) {
  if (file.size() < offset + bytes.size()) file.resize(offset + bytes.size(), '\0');
  std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace

// Applies one operation to an image that may lack some of its predecessors, which is how a partly
// durable state can be built. Names and inodes change separately: removing or replacing a name
// leaves its file in `inodes`, since later writes through an open descriptor may still refer to
// it. PruneImage is there to drop such files at the end.
void ApplyOperation(DirectoryImage& image, const std::map<int, ImageFile>& made,
                    const DiskOperation& operation, WriteFate fate) {
  using Kind = DiskOperation::Kind;
  // A file made without a name, by O_TMPFILE, has no operation that makes it. Its first use here
  // copies it from `made`, before bytes, mode or link are applied. The same happens where the
  // create was left out of the state.
  const auto file = [&]() -> ImageFile& {
    if (!image.inodes.contains(operation.inode))
      image.inodes[operation.inode] = made.at(operation.inode);
    return image.inodes[operation.inode];
  };
  switch (operation.kind) {
    case Kind::kCreate:
    case Kind::kMakeDirectory:
    case Kind::kSymlink:
      image.inodes[operation.inode] = made.at(operation.inode);
      image.names[operation.name] = operation.inode;
      break;
    case Kind::kLink:
      (void)file();
      // The inode entry is ensured first, so that the name does not point at a missing one when no
      // write to the file was applied.
      image.names[operation.name] = operation.inode;
      break;
    case Kind::kRename: {
      const auto from = image.names.find(operation.name);
      if (from == image.names.end()) break;  // its maker never reached the disk
      const int inode = from->second;
      image.names.erase(from);
      image.names[operation.target] = inode;
      break;
    }
    case Kind::kExchange: {
      const auto first = image.names.find(operation.name);
      const auto second = image.names.find(operation.target);
      if (first != image.names.end() && second != image.names.end()) {
        std::swap(first->second, second->second);
      }
      break;
    }
    case Kind::kRemove:
    case Kind::kRemoveDirectory:
      image.names.erase(operation.name);
      break;
    case Kind::kWrite: {
      std::string& bytes = file().bytes;
      const std::size_t length = operation.bytes.size();
      switch (fate) {
        case WriteFate::kWhole:
          WriteAt(bytes, operation.offset, operation.bytes);
          break;
        case WriteFate::kFirstByte:
          WriteAt(bytes, operation.offset, std::string_view(operation.bytes).substr(0, 1));
          break;
        case WriteFate::kHalf:
          // The half rounds down: 5 bytes keep 2, and a single byte keeps none.
          WriteAt(bytes, operation.offset, std::string_view(operation.bytes).substr(0, length / 2));
          break;
        case WriteFate::kAllButLast:
          WriteAt(bytes, operation.offset,
                  std::string_view(operation.bytes).substr(0, length == 0 ? 0 : length - 1));
          break;
        case WriteFate::kZeros:
          WriteAt(bytes, operation.offset, std::string(length, '\0'));
          break;
      }
      break;
    }
    case Kind::kResize:
      file().bytes.resize(operation.size, '\0');
      break;
    case Kind::kZero: {
      std::string& bytes = file().bytes;
      // Zeroing stops at the file's end and never grows it; Allocate records a separate resize for
      // that. Offset 8 and size 6 on a file of 10 bytes clear bytes 8 and 9 only.
      const std::uint64_t end =
          std::min<std::uint64_t>(bytes.size(), operation.offset + operation.size);
      for (std::uint64_t at = operation.offset; at < end; ++at) bytes[at] = '\0';
      break;
    }
    case Kind::kChangeMode:
      file().mode = operation.mode;
      break;
    case Kind::kChangeOwner:
      file().owner = operation.owner;
      file().group = operation.group;
      break;
    case Kind::kSyncFile:
    case Kind::kSyncFileData:
    case Kind::kSyncNames:
    case Kind::kSyncAll:
      break;
  }
}

// Collects the inodes that some name holds and erases the rest: files removed while open, and
// unnamed files never linked.
void PruneImage(DirectoryImage& image) {
  std::set<int> named;
  for (const auto& entry : image.names) named.insert(entry.second);
  std::erase_if(image.inodes, [&](const auto& entry) { return !named.contains(entry.first); });
}

// All that the handlers share. `now` and the descriptor tables move forward as calls are consumed,
// while `before` stays fixed and `made` keeps each new file as it was at birth, so a state can be
// rebuilt from `before`, `made` and the operations.
struct DiskOperationTracer::State {
  // An open file description: shared by the descriptors dup() makes.
  struct OpenFile {
    bool directory = false;  // the work directory itself
    int inode = -1;
    // Held in the shared description, so a write through one duplicate moves where the other
    // writes next.
    std::uint64_t position = 0;
    bool append = false;
  };
  struct Process {
    std::map<long long, std::shared_ptr<OpenFile>> descriptors;  // those on the directory alone
    std::string workingDirectory;
    unsigned umask = 022;
  };
  // Where a path leads.
  struct Place {
    enum class Where { kElsewhere, kDirectory, kName, kBelow };
    Where where = Where::kElsewhere;
    std::string name;
  };

  std::string directory;
  DirectoryImage before;
  DirectoryImage now;  // every operation applied, unnamed files kept
  std::map<int, ImageFile> made;
  std::vector<DiskOperation> operations;
  std::map<int, Process> processes;
  // Holds only names made during the run; a name that was there before has no entry and so adds no
  // dependency.
  std::map<std::string, std::size_t> maker;    // name -> the operation that made it
  // Consulted only while the name is absent from `now`, so an entry left over after the name is
  // made again is not read.
  std::map<std::string, std::size_t> remover;  // name -> the operation that last removed it
  // Starts past the highest inode of `before`, so a new file never takes an old one's number.
  int nextInode = 0;
  unsigned owner = 0;
  unsigned group = 0;
  // Points at the caller's object, so it is good only while Consume runs.
  const TracedCall* call = nullptr;  // the one being consumed

  [[noreturn]] void Unknown(const std::string& why) const {
    throw UnknownCall("the power-loss model " + why + ": " + call->line);
  }

  // A process not met before starts with a copy of the state of the lowest-numbered one known. The
  // copy shares the open descriptions, as after a fork, but has its own descriptor table, working
  // directory and umask. NewProcess replaces the entry when the call that made the process is
  // consumed.
  Process& Of(int pid) {
    if (!processes.contains(pid)) {
      // The first process seen is the run; strace without -f shows no numbers (0).
      Process fresh = processes.empty() ? Process{} : processes.begin()->second;
      processes[pid] = fresh;
    }
    return processes[pid];
  }

  // Comparing with "/" appended keeps neighbours apart: for the directory /work, the path /work2/a
  // is elsewhere, /work/a is the name a, and /work/a/b is below.
  Place Classify(const std::string& absolute) const {
    const std::string path = Normalised(absolute);
    if (path == directory) return {Place::Where::kDirectory, {}};
    if (!path.starts_with(directory + "/")) return {};
    const std::string rest = path.substr(directory.size() + 1);
    if (rest.find('/') != std::string::npos) return {Place::Where::kBelow, rest};
    return {Place::Where::kName, rest};
  }

  [[nodiscard]] bool OnDirectory(const std::string& path) const {
    return !path.empty() && Classify(path).where != Place::Where::kElsewhere;
  }

  // The open description of descriptor `value`, or none for one elsewhere.
  std::shared_ptr<OpenFile> Descriptor(const TraceValue& value) {
    Process& process = Of(call->pid);
    if (const auto found = process.descriptors.find(value.number);
        found != process.descriptors.end()) {
      return found->second;
    }
    // strace's own path for the descriptor puts it on the directory although no consumed call
    // opened it. Treating it as elsewhere would drop its writes, so the run stops here.
    if (OnDirectory(value.path)) Unknown("never saw this descriptor opened");
    return nullptr;
  }

  // `path` taken relative to the descriptor `base` (AT_FDCWD: the working directory).
  Place Resolve(const TraceValue* base, const std::string& path) {
    if (path.starts_with('/')) return Checked(Classify(path));
    std::string from;
    if (base == nullptr || base->number == kAtCurrentDirectory) {
      from = Of(call->pid).workingDirectory;
    } else {
      const std::shared_ptr<OpenFile> open = Descriptor(*base);
      // A path relative to an open file instead of the directory has no place in the model; kBelow
      // makes Checked refuse it.
      if (open && !open->directory) return Checked({Place::Where::kBelow, path});
      from = open ? directory : base->path;
      if (from.empty()) return {};  // a descriptor elsewhere that strace could not name
    }
    return Checked(Classify(from + "/" + path));
  }

  Place Checked(const Place& place) const {
    if (place.where == Place::Where::kBelow) Unknown("knows no path below the directory");
    return place;
  }

  const TraceValue& Argument(std::size_t index) const {
    if (index >= call->arguments.size()) Unknown("expected more arguments");
    return call->arguments[index];
  }
  // strace may shorten a long string; a shortened path or buffer would give a wrong name or wrong
  // bytes, so it is refused and not used.
  const std::string& StringArgument(std::size_t index) const {
    const TraceValue& value = Argument(index);
    if (value.kind != TraceValue::Kind::kString || value.cut) Unknown("needs the whole string");
    return value.bytes;
  }

  std::optional<int> InodeOf(const std::string& name) const {
    const auto found = now.names.find(name);
    if (found == now.names.end()) return std::nullopt;
    return found->second;
  }

  // Dependencies are computed first, against the image as it stood before the operation; only then
  // is it applied and the maker and remover tables updated. An operation that uses a name needs
  // its maker. One that makes a name needs the maker of the name it replaces or, where the name is
  // absent, its last remover. Example: 0 creates a, 1 renames a to b, 2 creates a again; then 1
  // needs 0, and 2 needs 1.
  std::size_t Record(DiskOperation operation) {
    operation.call = call->line;
    const std::size_t index = operations.size();
    using Kind = DiskOperation::Kind;
    std::vector<std::string> uses;
    std::vector<std::string> makes;
    switch (operation.kind) {
      case Kind::kCreate:
      case Kind::kLink:
      case Kind::kMakeDirectory:
      case Kind::kSymlink:
        makes.push_back(operation.name);
        break;
      case Kind::kRename:
        uses.push_back(operation.name);
        makes.push_back(operation.target);
        break;
      case Kind::kExchange:
        uses = {operation.name, operation.target};
        break;
      case Kind::kRemove:
      case Kind::kRemoveDirectory:
        uses.push_back(operation.name);
        break;
      default:
        break;
    }
    std::set<std::size_t> needs;
    for (const std::string& name : uses) {
      if (const auto found = maker.find(name); found != maker.end()) needs.insert(found->second);
    }
    for (const std::string& name : makes) {
      if (now.names.contains(name)) {
        if (const auto found = maker.find(name); found != maker.end()) needs.insert(found->second);
        // Set before the operation is applied, while the old entry is still there; only a regular
        // file counts, not a link or a directory.
        operation.replaces = now.inodes.at(now.names.at(name)).kind == ImageFile::Kind::kFile;
      } else if (const auto found = remover.find(name); found != remover.end()) {
        needs.insert(found->second);
      }
    }
    operation.needs.assign(needs.begin(), needs.end());
    ApplyOperation(now, made, operation);
    switch (operation.kind) {
      case Kind::kRename:
        maker[operation.target] = index;
        maker.erase(operation.name);
        remover[operation.name] = index;
        break;
      case Kind::kExchange:
        // Both names hold another file now, so whatever uses either one later needs the exchange.
        maker[operation.name] = index;
        maker[operation.target] = index;
        break;
      case Kind::kRemove:
      case Kind::kRemoveDirectory:
        maker.erase(operation.name);
        remover[operation.name] = index;
        break;
      default:
        for (const std::string& name : makes) maker[name] = index;
        break;
    }
    operations.push_back(std::move(operation));
    return index;
  }

  // Enters the file in `made` and in `now` without a name; the name comes with the operation the
  // caller records next or, for O_TMPFILE, with a later link. Owner and group are those given for
  // the whole run.
  int NewInode(ImageFile::Kind kind, unsigned mode, std::string bytes = {}) {
    const int inode = nextInode++;
    made[inode] = ImageFile{kind, std::move(bytes), mode & kModeBits, owner, group};
    now.inodes[inode] = made[inode];
    return inode;
  }

  void Track(long long fd, std::shared_ptr<OpenFile> open) {
    Of(call->pid).descriptors[fd] = std::move(open);
  }

  // --- The handlers --------------------------------------------------------------------------

  // The descriptor `path` reopens ("/proc/self/fd/N", or the process's own number in place of
  // self), where it is one of the directory's: the file it holds, opened anew.
  bool Reopen(const std::string& path, long long flags) {
    static const std::regex kReopen(R"(^/proc/(self|[0-9]+)/fd/([0-9]+)$)");
    std::smatch match;
    if (!std::regex_match(path, match, kReopen)) return false;
    // Another process's number is not followed here; the path then goes the ordinary way in
    // OpenPath and resolves as elsewhere.
    if (match[1] != "self" && std::stoi(match[1]) != call->pid) return false;
    const auto& descriptors = Of(call->pid).descriptors;
    const auto found = descriptors.find(std::stoll(match[2]));
    if (found == descriptors.end()) return false;
    if ((flags & (O_CREAT | O_TRUNC)) != 0) Unknown("knows a reopen for reading alone");
    if (!call->Succeeded()) return true;
    // Opening through /proc gives a new description of the same file, so position and append mode
    // start afresh and are not shared with the old descriptor.
    auto open = std::make_shared<OpenFile>(*found->second);
    open->position = 0;
    open->append = (flags & O_APPEND) != 0;
    Track(call->result, std::move(open));
    return true;
  }

  // Follows an open, through /proc first and then by place. A failed call stops only after its
  // path is resolved, so even a refused open of an unsupported path is reported. A successful one
  // yields a description for the resulting descriptor, and an operation only if it creates a name
  // or truncates a file.
  void OpenPath(const TraceValue* base, const std::string& path, long long flags, unsigned mode) {
    if (Reopen(path, flags)) return;
    const Place place = Resolve(base, path);
    if (place.where == Place::Where::kElsewhere) {
      // The name lies outside, yet strace shows the result on the directory, as can happen through
      // a symbolic link elsewhere.
      if (OnDirectory(call->resultPath)) Unknown("cannot tell how this open reached the directory");
      return;
    }
    if (!call->Succeeded()) return;
    auto open = std::make_shared<OpenFile>();
    open->append = (flags & O_APPEND) != 0;
    // A request for 0666 under umask 022 gives 0644.
    const unsigned created = mode & ~Of(call->pid).umask;
    // O_TMPFILE contains the O_DIRECTORY bit, so the whole mask is compared; testing for any of
    // its bits would take a plain open of the directory for it. No operation is recorded, as the
    // file has no name yet.
    if ((flags & O_TMPFILE) == O_TMPFILE) {
      if (place.where != Place::Where::kDirectory) Unknown("knows O_TMPFILE only in the directory");
      open->inode = NewInode(ImageFile::Kind::kFile, created);
    } else if (place.where == Place::Where::kDirectory) {
      open->directory = true;
    } else if (const std::optional<int> inode = InodeOf(place.name)) {
      if (now.inodes.at(*inode).kind == ImageFile::Kind::kSymlink && (flags & O_PATH) == 0) {
        Unknown("does not follow symbolic links");
      }
      open->directory = now.inodes.at(*inode).kind == ImageFile::Kind::kDirectory;
      if (open->directory) Unknown("knows no directory below the directory");
      open->inode = *inode;
      if ((flags & O_TRUNC) != 0 && (flags & O_ACCMODE) != O_RDONLY) {
        DiskOperation resize;
        resize.kind = DiskOperation::Kind::kResize;
        resize.inode = *inode;
        Record(resize);
      }
    } else {
      // An open that succeeded without O_CREAT on a name `now` lacks means that the image no
      // longer matches the real directory.
      if ((flags & O_CREAT) == 0) Unknown("saw a name opened that is not there");
      DiskOperation create;
      create.kind = DiskOperation::Kind::kCreate;
      create.name = place.name;
      create.inode = NewInode(ImageFile::Kind::kFile, created);
      open->inode = create.inode;
      Record(create);
    }
    Track(call->result, std::move(open));
  }

  void Open() { OpenPath(nullptr, StringArgument(0), Argument(1).number, Mode(2)); }
  void OpenAt() { OpenPath(&Argument(0), StringArgument(1), Argument(2).number, Mode(3)); }
  void OpenAt2() {
    long long flags = 0;
    unsigned mode = 0;
    for (const TraceValue& field : Argument(2).items) {
      if (field.field == "flags") flags = field.number;
      if (field.field == "mode") mode = static_cast<unsigned>(field.number);
    }
    OpenPath(&Argument(0), StringArgument(1), flags, mode);
  }
  void Create() { OpenPath(nullptr, StringArgument(0), O_CREAT | O_WRONLY | O_TRUNC, Mode(1)); }
  // open and openat carry a mode argument only when they may create a file; 0 is used where it is
  // absent.
  unsigned Mode(std::size_t index) const {
    return index < call->arguments.size() ? static_cast<unsigned>(call->arguments[index].number)
                                          : 0U;
  }

  // The file a descriptor argument writes to, or none (elsewhere, or a failed call).
  std::shared_ptr<OpenFile> WrittenFile(std::size_t index) {
    std::shared_ptr<OpenFile> open = Descriptor(Argument(index));
    if (!open) return nullptr;
    if (open->directory) Unknown("saw the directory itself written");
    return open;
  }

  // Takes the length from the call's result, not from the buffer: a write of 10 bytes that
  // returned 4 is recorded as its first 4. With `at` given, the shared position stays where it is;
  // otherwise the write starts at the position, or in append mode at the current end, and leaves
  // the position behind its last byte.
  void WriteBytes(const std::shared_ptr<OpenFile>& open, std::optional<std::uint64_t> at,
                  std::string bytes) {
    if (!call->Succeeded() || call->result <= 0) return;
    const auto written = static_cast<std::size_t>(call->result);
    if (bytes.size() < written) Unknown("needs every byte written (strace -s)");
    bytes.resize(written);
    DiskOperation write;
    write.kind = DiskOperation::Kind::kWrite;
    write.inode = open->inode;
    write.offset = at ? *at : (open->append ? SizeOf(now, open->inode) : open->position);
    write.bytes = std::move(bytes);
    if (!at) open->position = write.offset + written;
    Record(write);
  }

  // Joins the buffers in order; WriteBytes then cuts the joined bytes to what was written, so a
  // short writev that ends inside a later buffer needs no special case.
  std::string Vector(const TraceValue& vector) const {
    std::string bytes;
    for (const TraceValue& item : vector.items) {
      for (const TraceValue& field : item.items) {
        if (field.field != "iov_base") continue;
        if (field.kind != TraceValue::Kind::kString || field.cut) Unknown("needs the whole vector");
        bytes += field.bytes;
      }
    }
    return bytes;
  }

  void Write() {
    if (auto open = WrittenFile(0)) WriteBytes(open, std::nullopt, StringArgument(1));
  }
  void PositionedWrite() {
    if (auto open = WrittenFile(0)) {
      WriteBytes(open, static_cast<std::uint64_t>(Argument(3).number), StringArgument(1));
    }
  }
  void VectorWrite() {
    if (auto open = WrittenFile(0)) WriteBytes(open, std::nullopt, Vector(Argument(1)));
  }
  void PositionedVectorWrite() {
    auto open = WrittenFile(0);
    if (!open) return;
    const bool append = call->arguments.size() > 4 && (Argument(4).number & RWF_APPEND) != 0;
    const long long offset = Argument(3).number;
    // For pwritev2 an offset of -1 means the current position, which then moves as it does for
    // writev.
    if (append || offset == -1) {
      WriteBytes(open, append ? std::optional(SizeOf(now, open->inode)) : std::nullopt,
                 Vector(Argument(1)));
    } else {
      WriteBytes(open, static_cast<std::uint64_t>(offset), Vector(Argument(1)));
    }
  }

  // Moves the position only, so that a later write without an offset lands where the kernel put
  // it.
  void Read() {
    const std::shared_ptr<OpenFile> open = Descriptor(Argument(0));
    if (open && call->Succeeded() && call->result > 0) {
      open->position += static_cast<std::uint64_t>(call->result);
    }
  }
  // lseek returns the resulting absolute offset, so neither the requested offset nor its origin
  // has to be interpreted.
  void Seek() {
    const std::shared_ptr<OpenFile> open = Descriptor(Argument(0));
    if (open && call->Succeeded()) open->position = static_cast<std::uint64_t>(call->result);
  }

  void Resize(int inode, long long size) {
    if (!call->Succeeded()) return;
    DiskOperation resize;
    resize.kind = DiskOperation::Kind::kResize;
    resize.inode = inode;
    resize.size = static_cast<std::uint64_t>(size);
    Record(resize);
  }
  void TruncateByName() {
    const Place place = Resolve(nullptr, StringArgument(0));
    if (place.where == Place::Where::kElsewhere) return;
    if (place.where != Place::Where::kName) Unknown("saw the directory truncated");
    if (const auto inode = InodeOf(place.name)) Resize(*inode, Argument(1).number);
  }
  void Truncate() {
    if (auto open = WrittenFile(0)) Resize(open->inode, Argument(1).number);
  }
  // Splits a call into the parts the model has: zeroing within the old size, then growth. Zeroing
  // offset 8, length 6 in a 10-byte file without FALLOC_FL_KEEP_SIZE records a zero operation,
  // which clears bytes 8 and 9, and then a resize to 14. Plain allocation inside the file records
  // nothing, for its bytes do not change.
  void Allocate() {
    auto open = WrittenFile(0);
    if (!open || !call->Succeeded()) return;
    const long long mode = Argument(1).number;
    const auto offset = static_cast<std::uint64_t>(Argument(2).number);
    const auto length = static_cast<std::uint64_t>(Argument(3).number);
    const bool keepSize = (mode & FALLOC_FL_KEEP_SIZE) != 0;
    // The keep-size flag is a modifier, so it is taken off before the mode is compared; hole
    // punching requires it and arrives here as FALLOC_FL_PUNCH_HOLE alone.
    const long long kind = mode & ~static_cast<long long>(FALLOC_FL_KEEP_SIZE);
    if (kind == FALLOC_FL_PUNCH_HOLE || kind == FALLOC_FL_ZERO_RANGE) {
      DiskOperation zero;
      zero.kind = DiskOperation::Kind::kZero;
      zero.inode = open->inode;
      zero.offset = offset;
      zero.size = length;
      Record(zero);
    } else if (kind != 0) {
      Unknown("knows no fallocate mode but allocating, punching and zeroing");
    }
    const std::uint64_t end = offset + length;
    if (!keepSize && end > SizeOf(now, open->inode))
      Resize(open->inode, static_cast<long long>(end));
  }

  // The file a link's source names: a name in the directory, an open file (AT_EMPTY_PATH), or a
  // descriptor's /proc path.
  std::optional<int> LinkSource(const TraceValue* base, const std::string& path, long long flags,
                                std::string& sourceName) {
    // AT_EMPTY_PATH links the open file itself. No name was used, so `sourceName` stays empty and
    // no name's maker becomes a dependency.
    if (path.empty() && (flags & AT_EMPTY_PATH) != 0 && base != nullptr) {
      const std::shared_ptr<OpenFile> open = Descriptor(*base);
      if (!open) return std::nullopt;
      if (open->directory) Unknown("saw the directory itself linked");
      return open->inode;
    }
    for (const std::string& prefix :
         {std::string("/proc/self/fd/"), "/proc/" + std::to_string(call->pid) + "/fd/"}) {
      if (!path.starts_with(prefix)) continue;
      // Only the number is set; the path stays empty, so an untracked number counts as elsewhere
      // and does not raise Unknown.
      TraceValue descriptor;
      descriptor.number = std::stoll(path.substr(prefix.size()));
      const std::shared_ptr<OpenFile> open = Descriptor(descriptor);
      return open ? std::optional(open->inode) : std::nullopt;
    }
    const Place place = Resolve(base, path);
    if (place.where == Place::Where::kElsewhere) return std::nullopt;
    if (place.where != Place::Where::kName) Unknown("saw the directory itself linked");
    sourceName = place.name;
    return InodeOf(place.name);
  }

  void LinkNames(const TraceValue* fromBase, const std::string& from, const TraceValue* toBase,
                 const std::string& to, long long flags) {
    std::string sourceName;
    const std::optional<int> source = LinkSource(fromBase, from, flags, sourceName);
    const Place place = Resolve(toBase, to);
    if (place.where == Place::Where::kElsewhere) return;
    if (place.where != Place::Where::kName) Unknown("saw a link made over the directory");
    if (!call->Succeeded()) return;
    if (!source) Unknown("cannot follow a link from outside the directory");
    DiskOperation link;
    link.kind = DiskOperation::Kind::kLink;
    link.name = place.name;
    link.target = sourceName;
    link.inode = *source;
    const std::size_t index = Record(link);
    // The source name is used too: the link needs what made it.
    if (const auto found = maker.find(sourceName);
        !sourceName.empty() && found != maker.end() && found->second != index) {
      auto& needs = operations[index].needs;
      if (std::find(needs.begin(), needs.end(), found->second) == needs.end()) {
        needs.push_back(found->second);
        std::sort(needs.begin(), needs.end());
      }
    }
  }
  void Link() { LinkNames(nullptr, StringArgument(0), nullptr, StringArgument(1), 0); }
  void LinkAt() {
    LinkNames(&Argument(0), StringArgument(1), &Argument(2), StringArgument(3), Argument(4).number);
  }

  // Renames wholly outside are ignored, and one that crosses the edge is refused: a file coming in
  // would have contents the model has not seen, and one going out would leave its view.
  void RenameNames(const TraceValue* fromBase, const std::string& from, const TraceValue* toBase,
                   const std::string& to, long long flags) {
    const Place source = Resolve(fromBase, from);
    const Place target = Resolve(toBase, to);
    const bool inSource = source.where != Place::Where::kElsewhere;
    const bool inTarget = target.where != Place::Where::kElsewhere;
    if (!inSource && !inTarget) return;
    if (inSource != inTarget) Unknown("cannot follow a rename into or out of the directory");
    if (source.where != Place::Where::kName || target.where != Place::Where::kName) {
      Unknown("saw the directory itself renamed");
    }
    if (!call->Succeeded()) return;
    // RENAME_NOREPLACE needs no handling of its own: had the target existed, the call would have
    // failed and returned above.
    if ((flags & ~static_cast<long long>(RENAME_NOREPLACE | RENAME_EXCHANGE)) != 0) {
      Unknown("knows no rename flag but RENAME_NOREPLACE and RENAME_EXCHANGE");
    }
    if (source.name == target.name) return;  // a rename onto itself does nothing
    DiskOperation rename;
    rename.kind = (flags & RENAME_EXCHANGE) != 0 ? DiskOperation::Kind::kExchange
                                                 : DiskOperation::Kind::kRename;
    rename.name = source.name;
    rename.target = target.name;
    if (const auto inode = InodeOf(source.name)) rename.inode = *inode;
    Record(rename);
  }
  void Rename() { RenameNames(nullptr, StringArgument(0), nullptr, StringArgument(1), 0); }
  void RenameAt() {
    RenameNames(&Argument(0), StringArgument(1), &Argument(2), StringArgument(3), 0);
  }
  void RenameAt2() {
    RenameNames(&Argument(0), StringArgument(1), &Argument(2), StringArgument(3),
                Argument(4).number);
  }

  void RemoveName(const TraceValue* base, const std::string& path, bool directoryToo) {
    const Place place = Resolve(base, path);
    if (place.where == Place::Where::kElsewhere) return;
    if (place.where != Place::Where::kName) Unknown("saw the directory itself removed");
    if (!call->Succeeded()) return;
    DiskOperation remove;
    remove.kind =
        directoryToo ? DiskOperation::Kind::kRemoveDirectory : DiskOperation::Kind::kRemove;
    remove.name = place.name;
    if (const auto inode = InodeOf(place.name)) remove.inode = *inode;
    Record(remove);
  }
  void Unlink() { RemoveName(nullptr, StringArgument(0), false); }
  void UnlinkAt() {
    RemoveName(&Argument(0), StringArgument(1), (Argument(2).number & AT_REMOVEDIR) != 0);
  }
  void RemoveDirectory() { RemoveName(nullptr, StringArgument(0), true); }

  // Makes directories and symbolic links. NewInode runs only after the success check, so a refused
  // call uses up no number. A directory's mode is cut by the umask, while a link gets 0777
  // whatever the umask is.
  void MakeName(const TraceValue* base, const std::string& path, DiskOperation::Kind kind,
                unsigned mode, const std::string& linkTarget) {
    const Place place = Resolve(base, path);
    if (place.where == Place::Where::kElsewhere) return;
    if (place.where != Place::Where::kName) Unknown("saw the directory itself made");
    if (!call->Succeeded()) return;
    DiskOperation make;
    make.kind = kind;
    make.name = place.name;
    make.inode = kind == DiskOperation::Kind::kSymlink
                     ? NewInode(ImageFile::Kind::kSymlink, 0777, linkTarget)
                     : NewInode(ImageFile::Kind::kDirectory, mode & ~Of(call->pid).umask);
    Record(make);
  }
  void MakeDirectory() {
    MakeName(nullptr, StringArgument(0), DiskOperation::Kind::kMakeDirectory, Mode(1), {});
  }
  void MakeDirectoryAt() {
    MakeName(&Argument(0), StringArgument(1), DiskOperation::Kind::kMakeDirectory, Mode(2), {});
  }
  // The call gives the link's text first and its place second; the text is stored as it stands and
  // not resolved.
  void Symlink() {
    MakeName(nullptr, StringArgument(1), DiskOperation::Kind::kSymlink, 0, StringArgument(0));
  }
  void SymlinkAt() {
    MakeName(&Argument(1), StringArgument(2), DiskOperation::Kind::kSymlink, 0, StringArgument(0));
  }

  // The file a path-taking attribute call changes, or none.
  std::optional<int> NamedFile(const TraceValue* base, const std::string& path, bool follows) {
    const Place place = Resolve(base, path);
    if (place.where == Place::Where::kElsewhere) return std::nullopt;
    if (place.where == Place::Where::kDirectory)
      Unknown("saw the directory's own mode or owner changed");
    const std::optional<int> inode = InodeOf(place.name);
    // A call that follows links would change what the link points to, perhaps outside the
    // directory, while the model would change the link itself.
    if (inode && follows && now.inodes.at(*inode).kind == ImageFile::Kind::kSymlink) {
      Unknown("does not follow symbolic links");
    }
    return inode;
  }
  std::optional<int> DescribedFile(std::size_t index) {
    const std::shared_ptr<OpenFile> open = Descriptor(Argument(index));
    if (!open) return std::nullopt;
    if (open->directory) Unknown("saw the directory's own mode or owner changed");
    return open->inode;
  }

  void ChangeMode(std::optional<int> inode, unsigned mode) {
    if (!inode || !call->Succeeded()) return;
    DiskOperation change;
    change.kind = DiskOperation::Kind::kChangeMode;
    change.inode = *inode;
    change.mode = mode & kModeBits;
    Record(change);
  }
  void Chmod() { ChangeMode(NamedFile(nullptr, StringArgument(0), true), Mode(1)); }
  void Fchmod() { ChangeMode(DescribedFile(0), Mode(1)); }
  void FchmodAt() {
    const bool follows =
        call->arguments.size() < 4 || (Argument(3).number & AT_SYMLINK_NOFOLLOW) == 0;
    ChangeMode(NamedFile(&Argument(0), StringArgument(1), follows), Mode(2));
  }

  // An argument of -1 keeps that half, so the current value is read from `now` and the operation
  // stores both numbers: -1 and 5 for a file owned by 3 and group 4 records owner 3, group 5.
  void ChangeOwner(std::optional<int> inode, long long newOwner, long long newGroup) {
    if (!inode || !call->Succeeded()) return;
    DiskOperation change;
    change.kind = DiskOperation::Kind::kChangeOwner;
    change.inode = *inode;
    const ImageFile& file = now.inodes.at(*inode);
    change.owner = newOwner == -1 ? file.owner : static_cast<unsigned>(newOwner);
    change.group = newGroup == -1 ? file.group : static_cast<unsigned>(newGroup);
    Record(change);
  }
  void Chown() {
    ChangeOwner(NamedFile(nullptr, StringArgument(0), true), Argument(1).number,
                Argument(2).number);
  }
  void Lchown() {
    ChangeOwner(NamedFile(nullptr, StringArgument(0), false), Argument(1).number,
                Argument(2).number);
  }
  void Fchown() { ChangeOwner(DescribedFile(0), Argument(1).number, Argument(2).number); }
  void FchownAt() {
    const long long flags = Argument(4).number;
    if (StringArgument(1).empty() && (flags & AT_EMPTY_PATH) != 0) {
      ChangeOwner(DescribedFile(0), Argument(2).number, Argument(3).number);
      return;
    }
    ChangeOwner(NamedFile(&Argument(0), StringArgument(1), (flags & AT_SYMLINK_NOFOLLOW) == 0),
                Argument(2).number, Argument(3).number);
  }

  // What the descriptor refers to decides the kind. For the directory, fsync and fdatasync alike
  // cover the names; for a file they are told apart, because fdatasync leaves out mode and owner.
  // A failed sync is not recorded and so makes nothing durable.
  void Sync(bool dataOnly) {
    const std::shared_ptr<OpenFile> open = Descriptor(Argument(0));
    if (!open || !call->Succeeded()) return;
    DiskOperation sync;
    if (open->directory) {
      sync.kind = DiskOperation::Kind::kSyncNames;
    } else {
      sync.kind = dataOnly ? DiskOperation::Kind::kSyncFileData : DiskOperation::Kind::kSyncFile;
      sync.inode = open->inode;
    }
    Record(sync);
  }
  void Fsync() { Sync(false); }
  void Fdatasync() { Sync(true); }
  void SyncFileSystem() {
    if (!Descriptor(Argument(0)) || !call->Succeeded()) return;
    DiskOperation sync;
    sync.kind = DiskOperation::Kind::kSyncAll;
    Record(sync);
  }
  void SyncEverything() {
    if (!call->Succeeded()) return;
    DiskOperation sync;
    sync.kind = DiskOperation::Kind::kSyncAll;
    Record(sync);
  }
  // sync_file_range starts writing pages back and may wait for them, but flushes neither the
  // file's metadata nor the disk's cache: nothing is durable by it.
  void SyncRange() { (void)Descriptor(Argument(0)); }

  void Close() {
    // Linux releases the descriptor even when close reports EINTR, so it has to be forgotten then
    // too; otherwise writes to an outside file that gets the number next would be taken for writes
    // here.
    if (call->Succeeded() || call->error == "EINTR") {
      Of(call->pid).descriptors.erase(Argument(0).number);
    }
  }
  void CloseRange() {
    if (!call->Succeeded()) return;
    constexpr long long kCloseOnExec = 4;  // CLOSE_RANGE_CLOEXEC: marked, not closed
    if ((Argument(2).number & kCloseOnExec) != 0) return;
    auto& descriptors = Of(call->pid).descriptors;
    // Compared as unsigned, since the last number is commonly given as the largest unsigned value
    // to mean "to the end".
    const auto first = static_cast<unsigned long long>(Argument(0).number);
    const auto last = static_cast<unsigned long long>(Argument(1).number);
    std::erase_if(descriptors, [&](const auto& entry) {
      const auto fd = static_cast<unsigned long long>(entry.first);
      return fd >= first && fd <= last;
    });
  }
  // The resulting number may already have been in use, as with dup2, so its old entry goes first.
  // That holds even if the source is elsewhere: the number then no longer refers to a file here.
  // `open` keeps its own reference, so dup2 of a descriptor onto itself survives the erase.
  void Duplicate() {
    const std::shared_ptr<OpenFile> open = Descriptor(Argument(0));
    if (!call->Succeeded()) return;
    auto& descriptors = Of(call->pid).descriptors;
    descriptors.erase(call->result);
    if (open) descriptors[call->result] = open;
  }
  void Control() {
    const long long command = Argument(1).number;
    if (command == F_DUPFD || command == F_DUPFD_CLOEXEC) {
      Duplicate();
      return;
    }
    const std::shared_ptr<OpenFile> open = Descriptor(Argument(0));
    // O_APPEND is the one status flag that moves where writes go.
    if (open && command == F_SETFL && call->Succeeded()) {
      open->append = (Argument(2).number & O_APPEND) != 0;
    }
  }
  void Ioctl() {
    if (!Descriptor(Argument(0))) return;
    if (!kLookingIoctls.contains(static_cast<unsigned long>(Argument(1).number))) {
      Unknown("knows no ioctl on the directory but those that read flags");
    }
  }
  void MapMemory() {
    // An anonymous mapping normally passes descriptor -1, which is not tracked, and so ends here.
    if (call->arguments.size() < 5 || !Descriptor(Argument(4))) return;
    if ((Argument(2).number & PROT_WRITE) != 0 && (Argument(3).number & MAP_SHARED) != 0) {
      Unknown("cannot see what a shared writable mapping writes");
    }
  }
  void Umask() { Of(call->pid).umask = static_cast<unsigned>(Argument(0).number); }
  // chdir joins a relative path to the old working directory as text. fchdir takes the work
  // directory for a tracked descriptor, or else the path strace printed; with none printed the old
  // one stays.
  void ChangeDirectory() {
    if (!call->Succeeded()) return;
    if (call->name == "chdir") {
      const std::string& path = StringArgument(0);
      Of(call->pid).workingDirectory =
          Normalised(path.starts_with('/') ? path : Of(call->pid).workingDirectory + "/" + path);
    } else if (const std::shared_ptr<OpenFile> open = Descriptor(Argument(0))) {
      if (!open->directory) Unknown("saw a file made the working directory");
      Of(call->pid).workingDirectory = directory;
    } else if (!Argument(0).path.empty()) {
      Of(call->pid).workingDirectory = Argument(0).path;
    }
  }
  // Only the parent's return, which carries the child's number, counts; the child's own return is
  // 0. The copied table has its own entries but points to the same open descriptions, so closing
  // in the child leaves the parent's descriptor alone, while positions stay common to both.
  void NewProcess() {
    if (!call->Succeeded() || call->result <= 0) return;
    processes[static_cast<int>(call->result)] = Of(call->pid);
  }

  // True when any descriptor argument, or any absolute path, is on the directory (or a relative
  // path for a call that takes one first).
  bool Touches() {
    // Recursive, because structures and arrays keep their parts in `items`; the lambda holds the
    // std::function by reference so that it can call itself.
    std::function<bool(const TraceValue&)> touches = [&](const TraceValue& value) {
      if (!value.path.empty() && OnDirectory(value.path)) return true;
      if (value.kind == TraceValue::Kind::kString && value.bytes.starts_with('/') &&
          OnDirectory(value.bytes)) {
        return true;
      }
      return std::any_of(value.items.begin(), value.items.end(), touches);
    };
    if (OnDirectory(call->resultPath)) return true;
    if (std::any_of(call->arguments.begin(), call->arguments.end(), touches)) return true;
    if (kPathCalls.contains(call->name) && !call->arguments.empty() &&
        call->arguments[0].kind == TraceValue::Kind::kString) {
      // A relative path is recognised only for the calls in kPathCalls; for others a plain string
      // may be no path at all.
      const std::string& path = call->arguments[0].bytes;
      return OnDirectory(path.starts_with('/') ? path
                                               : Of(call->pid).workingDirectory + "/" + path);
    }
    return false;
  }

  // One handler a call: what it changes, moves or makes durable.
  using Handler = void (State::*)();
  static const std::map<std::string, Handler>& Handlers();
};

const std::map<std::string, DiskOperationTracer::State::Handler>&
DiskOperationTracer::State::Handlers() {
  using S = State;
  // Calls of the same effect share a handler: read and readv, for example, differ only in their
  // buffers, and Read looks at the result alone. A name found neither here nor in kLookingCalls
  // goes on to Touches.
  static const std::map<std::string, Handler> kHandlers = {
      {"open", &S::Open},
      {"openat", &S::OpenAt},
      {"openat2", &S::OpenAt2},
      {"creat", &S::Create},
      {"write", &S::Write},
      {"pwrite64", &S::PositionedWrite},
      {"writev", &S::VectorWrite},
      {"pwritev", &S::PositionedVectorWrite},
      {"pwritev2", &S::PositionedVectorWrite},
      {"read", &S::Read},
      {"readv", &S::Read},
      {"lseek", &S::Seek},
      {"truncate", &S::TruncateByName},
      {"ftruncate", &S::Truncate},
      {"fallocate", &S::Allocate},
      {"link", &S::Link},
      {"linkat", &S::LinkAt},
      {"rename", &S::Rename},
      {"renameat", &S::RenameAt},
      {"renameat2", &S::RenameAt2},
      {"unlink", &S::Unlink},
      {"unlinkat", &S::UnlinkAt},
      {"rmdir", &S::RemoveDirectory},
      {"mkdir", &S::MakeDirectory},
      {"mkdirat", &S::MakeDirectoryAt},
      {"symlink", &S::Symlink},
      {"symlinkat", &S::SymlinkAt},
      {"chmod", &S::Chmod},
      {"fchmod", &S::Fchmod},
      {"fchmodat", &S::FchmodAt},
      {"fchmodat2", &S::FchmodAt},
      {"chown", &S::Chown},
      {"lchown", &S::Lchown},
      {"fchown", &S::Fchown},
      {"fchownat", &S::FchownAt},
      {"fsync", &S::Fsync},
      {"fdatasync", &S::Fdatasync},
      {"syncfs", &S::SyncFileSystem},
      {"sync", &S::SyncEverything},
      {"sync_file_range", &S::SyncRange},
      {"close", &S::Close},
      {"close_range", &S::CloseRange},
      {"dup", &S::Duplicate},
      {"dup2", &S::Duplicate},
      {"dup3", &S::Duplicate},
      {"fcntl", &S::Control},
      {"ioctl", &S::Ioctl},
      {"mmap", &S::MapMemory},
      {"umask", &S::Umask},
      {"chdir", &S::ChangeDirectory},
      {"fchdir", &S::ChangeDirectory},
      {"fork", &S::NewProcess},
      {"vfork", &S::NewProcess},
      {"clone", &S::NewProcess},
      {"clone3", &S::NewProcess},
  };
  return kHandlers;
}

DiskOperationTracer::DiskOperationTracer(const std::string& directory, DirectoryImage before,
                                         const std::string& workingDirectory, unsigned umask,
                                         unsigned owner, unsigned group)
    : state_(std::make_unique<State>()) {
  state_->directory = Normalised(directory);
  state_->now = before;
  state_->before = std::move(before);
  for (const auto& entry : state_->before.inodes) {
    state_->nextInode = std::max(state_->nextInode, entry.first + 1);
  }
  state_->owner = owner;
  state_->group = group;
  State::Process first;
  first.workingDirectory = Normalised(workingDirectory);
  first.umask = umask;
  state_->processes[-1] = first;  // the template the first process seen takes
}

DiskOperationTracer::~DiskOperationTracer() = default;

// Sets the current call, which the handlers and Unknown read, then tries the handler table, the
// list of looking calls and last Touches. An unlisted call passes if nothing in it is seen to
// point at the directory, and throws otherwise.
void DiskOperationTracer::Consume(const TracedCall& call) {
  state_->call = &call;
  // The template stays under -1 until a call gives the first real number. Moving it to that number
  // keeps -1 from remaining the lowest entry, the one from which Of copies.
  if (state_->processes.size() == 1 && state_->processes.begin()->first == -1) {
    state_->processes[call.pid] = state_->processes[-1];
    state_->processes.erase(-1);
  }
  if (const auto handler = State::Handlers().find(call.name); handler != State::Handlers().end()) {
    (state_.get()->*handler->second)();
    return;
  }
  if (kLookingCalls.contains(call.name)) return;
  if (state_->Touches()) state_->Unknown("does not know this call");
}

TracedRun DiskOperationTracer::Run() const {
  return TracedRun{state_->directory, state_->before, state_->made, state_->operations};
}

// Prunes a copy; the tracer's own image keeps unnamed files, which an open descriptor may still
// write or link.
DirectoryImage DiskOperationTracer::Now() const {
  DirectoryImage image = state_->now;
  PruneImage(image);
  return image;
}

// Takes the directory itself as the run's starting working directory, so relative paths in the
// trace resolve there. `after` may be null; otherwise it receives the image as it stands after the
// last call.
TracedRun TraceDiskOperations(const std::vector<TracedCall>& calls, const std::string& directory,
                              const DirectoryImage& before, unsigned umask, unsigned owner,
                              unsigned group, DirectoryImage* after) {
  DiskOperationTracer tracer(directory, before, directory, umask, owner, group);
  for (const TracedCall& call : calls) tracer.Consume(call);
  if (after != nullptr) *after = tracer.Now();
  return tracer.Run();
}
