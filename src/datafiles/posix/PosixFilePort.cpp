// The file port on POSIX: the directory by its descriptor and every name taken relative to it,
// each operation one system call (through PosixFileCalls) made again when a signal interrupts
// it, the data files' permissions as mode bits, their owners as user and group ids, their
// identity as device and inode. A directory the user may search but not read is opened for its
// names alone (O_PATH): everything is reached there by name, only listing it cannot be done, and
// it is flushed with its whole file system (syncfs).
//
// Nothing is opened by its name on trust: a name is looked at first, then opened for its
// descriptor alone (O_PATH, which opens no pipe or device), that descriptor looked at, and only
// the very file it holds opened for reading (through /proc/self/fd). Where the system has no
// O_PATH or no /proc, the name is opened never waiting and without a controlling terminal, and
// what was opened is compared before a byte is read.
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "datafiles/FilePort.h"
#include "datafiles/posix/PosixDirectoryLock.h"
#include "datafiles/posix/PosixFileCalls.h"
#include "datafiles/posix/PosixNotice.h"
#include "datafiles/posix/PosixOpenExact.h"
#include "datafiles/posix/PosixOutcome.h"
#include "datafiles/posix/PosixOwnFile.h"
#include "datafiles/posix/PosixRandomNumber.h"
#include "datafiles/posix/PosixReplaceCheck.h"
#include "system/posix/RetryInterrupted.h"
#include "system/posix/TerminationDeferral.h"
#include "system/posix/UniqueDescriptor.h"
#include "system/posix/WriteFully.h"

namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file
constexpr mode_t kPermissionBits = 0777;

// The user's name for messages, or the number where the user database has none.
std::string UserName(uid_t user) {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    return found->pw_name;
  }
  return "user " + std::to_string(user);
}

FileIdentity IdentityOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

PosixFileCalls& Calls() {
  return CurrentPosixFileCalls();
}

// fsync(). EINVAL is a file system that cannot flush this kind of file (some network and FUSE
// file systems, directories on a few); the bytes are written all the same, so there is nothing
// left to fail. Any other failure is final: the kernel may already have dropped the pages it
// could not write, so a second fsync would report a false success.
FileResult Flush(int fd) {
  if (RetryInterrupted([&] { return Calls().Sync(fd); }) == 0 || errno == EINVAL) return {};
  return ErrorOf(errno);
}

// What link() answers on a file system without hard links (FAT, some FUSE ones), or
// for a file the user may not link (protected hard links), or one that has all the links it may.
bool CannotLink(int errnum) {
  return errnum == EPERM || errnum == EOPNOTSUPP || errnum == ENOSYS || errnum == EMLINK;
}

// fchmod() and fchown() on a file system that keeps no owners or permissions (FAT and exFAT,
// through the kernel or FUSE, some network mounts): ENOSYS, EOPNOTSUPP, or EPERM for a change
// the file system cannot hold. The new file is as such a file system makes every file.
FileResult Permissionless(int result) {
  if (result == 0 || errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM) return {};
  return ErrorOf(errno);
}

class PosixFile final : public PortFile {
 public:
  explicit PosixFile(int fd) : fd_(fd, CloseThroughCalls) {}

  FileResult KeepOwner(const FileAttributes& old) override {
    // Only root may give a file away; anyone else's new file is the user's own. It is given away
    // before the mode is set, since that clears the bits set afterwards.
    const auto owner = static_cast<uid_t>(old.owner);
    const auto group = static_cast<gid_t>(old.group);
    if (!old.ownerKept || ::geteuid() != 0 || (owner == ::geteuid() && group == ::getegid())) {
      return {};
    }
    return Permissionless(
        RetryInterrupted([&] { return Calls().ChangeOwner(fd_.Get(), owner, group); }));
  }

  FileResult KeepPermissions(const FileAttributes& old) override {
    return Permissionless(RetryInterrupted(
        [&] { return Calls().ChangeMode(fd_.Get(), static_cast<mode_t>(old.permissions)); }));
  }

  FileResult Write(std::string_view bytes) override {
    // A write that takes nothing and reports no error is a disk that is full.
    const int error = WriteFullyWith(
        [this](const char* data, std::size_t size) { return Calls().Write(fd_.Get(), data, size); },
        bytes, ENOSPC);
    if (error != 0) return ErrorOf(error);
    return {};
  }

  FileResult Flush() override { return ::Flush(fd_.Get()); }

  FileResult Close() override {
    // An interrupted close counts as done: the descriptor is released all the same, and
    // everything was flushed before.
    const int error = fd_.Close();
    if (error != 0 && error != EINTR) return ErrorOf(error);
    return {};
  }

  FileResult Identify(FileIdentity& identity) override {
    struct stat status {};
    if (RetryInterrupted([&] { return Calls().StatDescriptor(fd_.Get(), &status); }) < 0) {
      return ErrorOf(errno);
    }
    identity = IdentityOf(status);
    return {};
  }

 private:
  UniqueDescriptor fd_;
};

class PosixDirectory final : public PortDirectory {
 public:
  PosixDirectory(int fd, bool namesOnly) : fd_(fd, CloseThroughCalls), namesOnly_(namesOnly) {}
  ~PosixDirectory() override { lock_.Release(); }

  FileResult Lock() override { return lock_.Acquire(fd_.Get(), namesOnly_); }

  FileResult LockForReading(ReadingLock& lock) override {
    return PosixDirectoryLock::AcquireShared(fd_.Get(), namesOnly_, lock);
  }

  FileResult OwnerOf(const std::string& name, std::string& owner) override {
    struct stat status {};
    if (RetryInterrupted([&] { return Calls().StatName(fd_.Get(), name.c_str(), &status); }) < 0) {
      return ErrorOf(errno);
    }
    owner = UserName(status.st_uid);
    return {};
  }

  FileResult TestReadOnly(bool& readOnly) override {
    struct statvfs status {};
    if (RetryInterrupted([&] { return Calls().StatFileSystem(fd_.Get(), &status); }) < 0) {
      return ErrorOf(errno);
    }
    readOnly = (status.f_flag & ST_RDONLY) != 0;
    return {};
  }

  FileResult ListNames(std::vector<std::string>& names, bool& listed) override {
    listed = !namesOnly_;
    if (namesOnly_) return {};
    return OutcomeOf(RetryInterrupted([&] { return Calls().ReadDirectory(fd_.Get(), names); }));
  }

  FileResult LookUp(const std::string& name, NameInfo& info) override {
    struct stat status {};
    info = NameInfo{};
    if (RetryInterrupted([&] { return Calls().StatName(fd_.Get(), name.c_str(), &status); }) < 0) {
      if (errno == ENOENT) return {};
      return ErrorOf(errno);
    }
    info.yours = IsOwnFile(status);
    info.othersMayWrite = OthersMayWrite(status);
    info.links = status.st_nlink;
    info.identity = IdentityOf(status);
    if (S_ISLNK(status.st_mode)) {
      info.kind = NameInfo::Kind::kLink;
      info.attributes.owner = status.st_uid;
    } else if (S_ISDIR(status.st_mode)) {
      info.kind = NameInfo::Kind::kDirectory;
    } else if (!S_ISREG(status.st_mode)) {
      info.kind = NameInfo::Kind::kOther;
    } else {
      info.kind = NameInfo::Kind::kFile;
      info.attributes = {status.st_mode & kPermissionBits, status.st_uid, status.st_gid};
      info.attributes.ownerKept = status.st_nlink == 1;
    }
    return {};
  }

  FileResult CheckReplaceable(const std::string& name, Replaceability& verdict) override {
    return CheckReplaceableAt(fd_.Get(), name, verdict);
  }

  FileResult ReadContents(const std::string& name, const NameInfo& expected, std::size_t limit,
                          std::string& contents) override {
    contents.clear();
    if (expected.kind == NameInfo::Kind::kLink)
      return ReadLinkText(name, expected, limit, contents);
    if (expected.kind != NameInfo::Kind::kFile) return NotOwnFile();
    struct stat looked {};
    looked.st_mode = S_IFREG;
    looked.st_dev = static_cast<dev_t>(expected.identity.device);
    looked.st_ino = static_cast<ino_t>(expected.identity.inode);
    UniqueDescriptor file;
    // The access time is kept where the user may keep it, so that a look leaves no trace; anyone
    // else's read is an ordinary one.
    const bool keepAccessTime = expected.attributes.owner == ::geteuid() || ::geteuid() == 0;
    FileResult opened = OpenExactFile(fd_.Get(), name.c_str(), looked, keepAccessTime, file);
    if (opened.Failed() && keepAccessTime && opened.Error().number == EPERM) {
      opened = OpenExactFile(fd_.Get(), name.c_str(), looked, false, file);
    }
    if (opened.Failed()) return opened;
    char buffer[1024];
    while (contents.size() <= limit) {
      const std::size_t wanted = std::min(sizeof buffer, limit + 1 - contents.size());
      const ssize_t got =
          RetryInterrupted([&] { return Calls().Read(file.Get(), buffer, wanted); });
      if (got < 0) return ErrorOf(errno);
      if (got == 0) break;
      contents.append(buffer, static_cast<std::size_t>(got));
    }
    return {};
  }

  FileResult CreateExclusive(const std::string& name, std::optional<FilePermissions> permissions,
                             std::unique_ptr<PortFile>& file) override {
    const mode_t mode = permissions ? static_cast<mode_t>(*permissions) : kNewFileMode;
    const int fd =
        RetryInterrupted([&] { return Calls().CreateFile(fd_.Get(), name.c_str(), mode); });
    if (fd < 0) return ErrorOf(errno);
    file = std::make_unique<PosixFile>(fd);
    return {};
  }

  FileResult Link(const std::string& name, const std::string& linkName, bool& linked) override {
    linked = RetryInterrupted(
                 [&] { return Calls().Link(fd_.Get(), name.c_str(), linkName.c_str()); }) == 0;
    if (linked || CannotLink(errno)) return {};
    return ErrorOf(errno);
  }

  FileResult Replace(const std::string& from, const std::string& to) override {
    return OutcomeOf(
        RetryInterrupted([&] { return Calls().Rename(fd_.Get(), from.c_str(), to.c_str()); }));
  }

  FileResult Remove(const std::string& name) override {
    if (RetryInterrupted([&] { return Calls().Remove(fd_.Get(), name.c_str()); }) < 0 &&
        errno != ENOENT) {
      return ErrorOf(errno);
    }
    return {};
  }

  FileResult Sync() override {
    if (!namesOnly_) return Flush(fd_.Get());
    // A directory opened for its names alone cannot be flushed itself: its file system is, through
    // the lock file's descriptor, or everything is where there is none.
    if (const int fd = lock_.FileDescriptor(); fd >= 0) {
      return OutcomeOf(RetryInterrupted([&] { return Calls().SyncFileSystem(fd); }));
    }
    Calls().SyncEverything();
    return {};
  }

 private:
  // A symbolic link's target, read without following it, while the name is still that link.
  FileResult ReadLinkText(const std::string& name, const NameInfo& expected, std::size_t limit,
                          std::string& contents) {
    contents.assign(limit + 1, '\0');
    const ssize_t got = RetryInterrupted(
        [&] { return Calls().ReadLink(fd_.Get(), name.c_str(), contents.data(), limit + 1); });
    if (got < 0) {
      contents.clear();
      return ErrorOf(errno);
    }
    contents.resize(static_cast<std::size_t>(got));
    NameInfo now;
    if (FileResult looked = LookUp(name, now); looked.Failed()) return looked;
    if (now.kind != NameInfo::Kind::kLink || now.identity != expected.identity) {
      contents.clear();
      return NotOwnFile();
    }
    return {};
  }

  UniqueDescriptor fd_;
  bool namesOnly_;
  PosixDirectoryLock lock_;  // unlocked before the directory is closed
};

class PosixFilePort final : public FilePort {
 public:
  FileResult OpenDirectory(std::unique_ptr<PortDirectory>& directory) override {
    int fd = RetryInterrupted([] { return Calls().OpenDirectory("."); });
    bool namesOnly = false;
    if (fd < 0 && errno == EACCES) {
      // Written and searched but not read (mode 0333, say): its names are reached one by one.
      fd = RetryInterrupted([] { return Calls().OpenDirectoryForNames("."); });
      namesOnly = true;
    }
    if (fd < 0) return ErrorOf(errno);
    directory = std::make_unique<PosixDirectory>(fd, namesOnly);
    return {};
  }

  std::uint64_t RandomNumber() override { return PosixRandomNumber(); }
  std::string DirectoryPath() override { return PosixDirectoryPath(); }
  void Notice(std::string_view line) override { PosixNotice(line); }

  void DeferTermination() noexcept override { DeferTerminationSignals(); }
  void AllowTermination() noexcept override { AllowTerminationSignals(); }
};

}  // namespace

FilePort& PlatformFilePort() {
  static PosixFilePort port;
  return port;
}

void RemoveNameForSignal(const char* name) noexcept {
  (void)::unlink(name);
}
