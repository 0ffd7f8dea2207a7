// The file port on POSIX: the directory by its descriptor and every name taken relative to it,
// each operation one system call (through PosixFileCalls) made again when a signal interrupts
// it, the data files' permissions as mode bits.
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "datafiles/FilePort.h"
#include "datafiles/posix/PosixFileCalls.h"
#include "text/posix/RetryInterrupted.h"
#include "text/posix/SystemMessage.h"
#include "text/posix/UniqueDescriptor.h"
#include "text/posix/WriteFully.h"

namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file
constexpr mode_t kPermissionBits = 0777;

PosixFileCalls& Calls() {
  return CurrentPosixFileCalls();
}

int CloseThroughCalls(int fd) {
  return Calls().Close(fd);
}

SystemError ErrorOf(int errnum) {
  return SystemError{errnum, SystemMessage(errnum)};
}

// Done when `result` is not -1, else the errno it left.
FileOutcome OutcomeOf(int result) {
  if (result < 0) return ErrorOf(errno);
  return {};
}

// fsync(). EINVAL is a file system that cannot flush this kind of file (some network and FUSE
// file systems, directories on a few); the bytes are written all the same, so there is nothing
// left to fail. Any other failure is final: the kernel may already have dropped the pages it
// could not write, so a second fsync would report a false success.
FileOutcome Flush(int fd) {
  if (RetryInterrupted([&] { return Calls().Sync(fd); }) == 0 || errno == EINVAL) return {};
  return ErrorOf(errno);
}

class PosixFile final : public PortFile {
 public:
  explicit PosixFile(int fd) : fd_(fd, CloseThroughCalls) {}

  FileOutcome KeepPermissions(FilePermissions permissions) override {
    return OutcomeOf(RetryInterrupted(
        [&] { return Calls().ChangeMode(fd_.Get(), static_cast<mode_t>(permissions)); }));
  }

  FileOutcome Write(std::string_view bytes) override {
    // A write that takes nothing and reports no error is a disk that is full.
    const int error = WriteFullyWith(
        [this](const char* data, std::size_t size) { return Calls().Write(fd_.Get(), data, size); },
        bytes, ENOSPC);
    if (error != 0) return ErrorOf(error);
    return {};
  }

  FileOutcome Flush() override { return ::Flush(fd_.Get()); }

  FileOutcome Close() override {
    // An interrupted close counts as done: the descriptor is released all the same, and
    // everything was flushed before.
    const int error = fd_.Close();
    if (error != 0 && error != EINTR) return ErrorOf(error);
    return {};
  }

 private:
  UniqueDescriptor fd_;
};

class PosixDirectory final : public PortDirectory {
 public:
  explicit PosixDirectory(int fd) : fd_(fd, CloseThroughCalls) {}

  FileOutcome Lock() override {
    return OutcomeOf(RetryInterrupted([&] { return Calls().Lock(fd_.Get()); }));
  }

  FileOutcome TestReadOnly(bool& readOnly) override {
    struct statvfs status {};
    if (RetryInterrupted([&] { return Calls().StatFileSystem(fd_.Get(), &status); }) < 0) {
      return ErrorOf(errno);
    }
    readOnly = (status.f_flag & ST_RDONLY) != 0;
    return {};
  }

  FileOutcome ListNames(std::vector<std::string>& names) override {
    return OutcomeOf(RetryInterrupted([&] { return Calls().ReadDirectory(fd_.Get(), names); }));
  }

  FileOutcome LookUp(const std::string& name, NameInfo& info) override {
    struct stat status {};
    info = NameInfo{};
    if (RetryInterrupted([&] { return Calls().StatName(fd_.Get(), name.c_str(), &status); }) < 0) {
      if (errno == ENOENT) return {};
      return ErrorOf(errno);
    }
    if (S_ISLNK(status.st_mode)) {
      info.kind = NameInfo::Kind::kLink;
    } else if (S_ISDIR(status.st_mode)) {
      info.kind = NameInfo::Kind::kDirectory;
    } else if (!S_ISREG(status.st_mode)) {
      info.kind = NameInfo::Kind::kOther;
    } else {
      info.kind = NameInfo::Kind::kFile;
      info.readOnly = (status.st_mode & S_IWUSR) == 0;
      info.permissions = status.st_mode & kPermissionBits;
    }
    return {};
  }

  FileOutcome CreateExclusive(const std::string& name, std::optional<FilePermissions> permissions,
                              std::unique_ptr<PortFile>& file) override {
    const mode_t mode = permissions ? static_cast<mode_t>(*permissions) : kNewFileMode;
    const int fd =
        RetryInterrupted([&] { return Calls().CreateFile(fd_.Get(), name.c_str(), mode); });
    if (fd < 0) return ErrorOf(errno);
    file = std::make_unique<PosixFile>(fd);
    return {};
  }

  FileOutcome Replace(const std::string& temporary, const std::string& name) override {
    return OutcomeOf(RetryInterrupted(
        [&] { return Calls().Rename(fd_.Get(), temporary.c_str(), name.c_str()); }));
  }

  FileOutcome Remove(const std::string& name) override {
    if (RetryInterrupted([&] { return Calls().Remove(fd_.Get(), name.c_str()); }) < 0 &&
        errno != ENOENT) {
      return ErrorOf(errno);
    }
    return {};
  }

  FileOutcome Sync() override { return Flush(fd_.Get()); }

 private:
  UniqueDescriptor fd_;
};

class PosixFilePort final : public FilePort {
 public:
  FileOutcome OpenDirectory(std::unique_ptr<PortDirectory>& directory) override {
    const int fd = RetryInterrupted([] { return Calls().OpenDirectory("."); });
    if (fd < 0) return ErrorOf(errno);
    directory = std::make_unique<PosixDirectory>(fd);
    return {};
  }

  unsigned long ProcessNumber() override { return static_cast<unsigned long>(::getpid()); }
};

}  // namespace

FilePort& PlatformFilePort() {
  static PosixFilePort port;
  return port;
}

void RemoveNameForSignal(const char* name) noexcept {
  (void)::unlink(name);
}
