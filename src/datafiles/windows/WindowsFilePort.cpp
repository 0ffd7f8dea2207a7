// The file port on Windows. The directory is the current one, held open for the whole run without
// delete sharing, so that it can be neither removed nor renamed under the run; every name is
// taken in it. A temporary is created with CREATE_NEW, written in full, flushed with
// FlushFileBuffers, and put in place with MoveFileExW(REPLACE_EXISTING | WRITE_THROUGH), which
// returns only once the rename is on the disk. An old file's backup is a hard link
// (CreateHardLinkW); a file system without them (FAT, exFAT) makes none, and the old file is
// renamed aside instead.
//
// The lock is a hidden file in the directory, opened with no sharing at all and deleted by the
// system when it is closed, or when the process holding it ends in any way; a second run finds
// it taken (a sharing violation) and tries again until it is free.
//
// Windows has no permission bits or owners a new file could take from the old one: a data file
// is created as an ordinary file with no attributes set (not read-only, hidden or system), and
// its access rights are those the directory gives every new file. What may not be replaced is a
// file with the read-only attribute, and one Windows would not release: open in another program,
// or one the user may not delete.
#include <windows.h>

#include <algorithm>

#include "datafiles/FilePort.h"
#include "datafiles/windows/BusyRetry.h"
#include "datafiles/windows/DirectoryGone.h"
#include "datafiles/windows/LongPaths.h"
#include "datafiles/windows/WindowsFileOwner.h"
#include "datafiles/windows/WindowsRandomNumber.h"
#include "system/windows/SystemMessage.h"
#include "system/windows/TerminationDeferral.h"
#include "system/windows/UniqueHandle.h"
#include "system/windows/WideText.h"
#include "system/windows/WriteFully.h"

namespace {

constexpr char kLockName[] = ".lotto-setup-lock";
// How long a run waits before it tries a lock held by another run again.
constexpr DWORD kLockRetryMs = 50;
// A lock file being deleted as its holder closes it cannot be opened for that moment
// (ERROR_ACCESS_DENIED for a delete pending); that is tried again, this often, before the error
// is taken for a directory that refuses the lock for good.
constexpr int kPendingDeleteRetries = 20;

// How many tries of a lock held by another run go by before the run says it is waiting: about a
// second's worth.
constexpr int kQuietLockRetries = static_cast<int>(1000 / kLockRetryMs);

// The current directory as the user would name it, for messages.
std::string CurrentDirectoryPath() {
  const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return ".";
  std::wstring path(size, L'\0');
  const DWORD length = ::GetCurrentDirectoryW(size, path.data());
  if (length == 0 || length >= size) return ".";
  path.resize(length);
  return NarrowFromWide(path);
}

// One line on standard error that is not a failure: a record left alone, a wait for the lock.
void WriteNotice(std::string_view line) {
  (void)WriteFully(::GetStdHandle(STD_ERROR_HANDLE), "lotto-setup: " + std::string(line) + "\r\n",
                   ERROR_DISK_FULL);
}

// What an exclusive creation or a new link says when the name is there already.
bool NameTaken(DWORD error) {
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

// What CreateHardLinkW answers on a file system without hard links, for a file the
// user may not link (one whose attributes the user may not write), or one that has all the links
// it may.
bool CannotLink(DWORD error) {
  return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
         error == ERROR_ACCESS_DENIED || error == ERROR_TOO_MANY_LINKS;
}

// What a flush of the directory answers where Windows or the file system cannot flush one, or
// the user may not open it for writing: the renames were written through all the same.
bool CannotFlushDirectory(DWORD error) {
  return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
         error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_PARAMETER;
}

SystemError ErrorOf(DWORD reported) {
  const DWORD error = WithDirectoryGone(reported);
  return SystemError{static_cast<int>(error), SystemMessage(error), NameTaken(error)};
}

FileResult LastError() {
  return ErrorOf(::GetLastError());
}

FileResult OutcomeOf(BOOL done) {
  if (!done) return LastError();
  return {};
}

UniqueHandle OpenHere(DWORD access) {
  // Backup semantics is what opens a directory at all; it asks for no privilege.
  return UniqueHandle(::CreateFileW(L".", access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// Which file `file` is, and how many names it has.
bool IdentityOfHandle(HANDLE file, FileIdentity& identity, std::uint64_t& links) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(file, &information)) return false;
  identity = {
      information.dwVolumeSerialNumber,
      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32U) | information.nFileIndexLow};
  links = information.nNumberOfLinks;
  return true;
}

// A handle on `name` itself (never what a link points to) that reads nothing and keeps nobody
// from anything, for asking which file it is.
UniqueHandle OpenForIdentity(const std::string& name) {
  return UniqueHandle(
      ::CreateFileW(PathHere(name).c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

class WindowsFile final : public PortFile {
 public:
  explicit WindowsFile(UniqueHandle file) : file_(std::move(file)) {}

  // The new file has the rights the directory gives it; there is nothing to carry over.
  FileResult KeepOwner(const FileAttributes&) override { return {}; }
  FileResult KeepPermissions(const FileAttributes&) override { return {}; }

  FileResult Write(std::string_view bytes) override {
    // A write that takes nothing and reports no error is a disk that is full.
    if (const DWORD error = WriteFully(file_.Get(), bytes, ERROR_DISK_FULL)) return ErrorOf(error);
    return {};
  }

  FileResult Flush() override {
    // A device that cannot flush (ERROR_INVALID_FUNCTION) has the bytes all the same.
    if (::FlushFileBuffers(file_.Get()) || ::GetLastError() == ERROR_INVALID_FUNCTION) return {};
    return LastError();
  }

  FileResult Close() override {
    if (const DWORD error = file_.Close()) return ErrorOf(error);
    return {};
  }

  FileResult Identify(FileIdentity& identity) override {
    std::uint64_t links = 0;
    if (!IdentityOfHandle(file_.Get(), identity, links)) return LastError();
    return {};
  }

 private:
  UniqueHandle file_;
};

NameInfo InfoOf(DWORD attributes) {
  NameInfo info;
  // A link or junction to a directory is a directory here: a file cannot be put in its place.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    info.kind = NameInfo::Kind::kDirectory;
  } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    info.kind = NameInfo::Kind::kLink;
  } else if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
    info.kind = NameInfo::Kind::kOther;
  } else {
    info.kind = NameInfo::Kind::kFile;
  }
  return info;
}

// Whether Windows would release the file `name` at all: it puts no file in the place of one that
// is open anywhere (the lottery program reading it, an editor, however they share it), nor of
// one the user may not delete. The file is opened for deleting and shared with nobody, which
// fails while any other handle is open, and closed at once. Asked before anything is written, so
// that such a file refuses the run as a whole.
FileResult TestDeletable(const std::string& name) {
  const std::wstring path = PathHere(name);
  UniqueHandle probe;
  if (!RetryWhileBusy([&] {
        probe = UniqueHandle(::CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        return static_cast<BOOL>(probe.Valid());
      })) {
    return LastError();
  }
  return {};
}

class WindowsDirectory final : public PortDirectory {
 public:
  WindowsDirectory(UniqueHandle directory, bool namesOnly)
      : directory_(std::move(directory)), namesOnly_(namesOnly) {}

  FileResult Lock() override {
    bool absent = false;
    return OpenLockFile(GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, absent);
  }

  // A run's lock file is opened with no sharing at all, and made where it is not there: a look
  // that opened it would make it, which a look never does. So a look opens it only where it is
  // there already, for reading and shared with every other look; a run that holds it keeps the
  // look out (a sharing violation), and is waited for. Where no run holds the lock there is no
  // file, and a run may begin while the look reads: the look says kWaited, and checks what it
  // read against the names once more (SetInspection.h). Where it is there unheld, the handle the
  // look keeps keeps every run out in turn.
  FileResult LockForReading(ReadingLock& lock) override {
    bool absent = false;
    FileResult opened =
        OpenLockFile(GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, absent);
    if (!opened.Failed()) lock = absent ? ReadingLock::kWaited : ReadingLock::kHeld;
    return opened;
  }

  FileResult TestReadOnly(bool& readOnly) override {
    DWORD flags = 0;
    if (!::GetVolumeInformationByHandleW(directory_.Get(), nullptr, 0, nullptr, nullptr, &flags,
                                         nullptr, 0)) {
      const DWORD error = ::GetLastError();
      // A file system that does not tell: a refusal to write shows when the files are created.
      if (error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED) {
        readOnly = false;
        return {};
      }
      return ErrorOf(error);
    }
    readOnly = (flags & FILE_READ_ONLY_VOLUME) != 0;
    return {};
  }

  FileResult ListNames(std::vector<std::string>& names, bool& listed) override {
    listed = !namesOnly_;
    if (namesOnly_) return {};
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(PathHere("*").c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_FILE_NOT_FOUND) return {};
      return LastError();
    }
    do {
      const std::wstring_view name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(NarrowFromWide(name));
    } while (::FindNextFileW(search, &found));
    const DWORD error = ::GetLastError();
    ::FindClose(search);
    if (error != ERROR_NO_MORE_FILES) return ErrorOf(error);
    return {};
  }

  FileResult LookUp(const std::string& name, NameInfo& info) override {
    info = NameInfo{};
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(PathHere(name).c_str(), GetFileExInfoStandard, &data)) {
      if (::GetLastError() == ERROR_FILE_NOT_FOUND) return {};
      return LastError();
    }
    info = InfoOf(data.dwFileAttributes);
    info.yours = OwnedByProcessUser(WideFromNarrow(name));
    // A file that cannot be opened even for its attributes keeps no identity: nothing counts as
    // the same file as it.
    if (const UniqueHandle file = OpenForIdentity(name); file.Valid()) {
      (void)IdentityOfHandle(file.Get(), info.identity, info.links);
    }
    return {};
  }

  FileResult OwnerOf(const std::string& name, std::string& owner) override {
    if (!OwnerNameOf(PathHere(name), owner)) return LastError();
    return {};
  }

  FileResult CheckReplaceable(const std::string& name, Replaceability& verdict) override {
    verdict = Replaceability::kYes;
    const DWORD attributes = ::GetFileAttributesW(PathHere(name).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
    // The attribute, not an attempt to write: it holds for an administrator as well.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      verdict = Replaceability::kReadOnly;
      return {};
    }
    return TestDeletable(name);
  }

  FileResult ReadContents(const std::string& name, const NameInfo& expected, std::size_t limit,
                          std::string& contents) override {
    contents.clear();
    const SystemError notTheFile{ERROR_ACCESS_DENIED, "it is not the file that was looked at",
                                 false};
    // A link's own data is not a file's bytes: a link is known by its identity alone.
    if (expected.kind != NameInfo::Kind::kFile) return notTheFile;
    const UniqueHandle file(::CreateFileW(PathHere(name).c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                          nullptr));
    if (!file.Valid()) return LastError();
    FileIdentity identity;
    std::uint64_t links = 0;
    if (!IdentityOfHandle(file.Get(), identity, links)) return LastError();
    if (!SameFile(identity, expected.identity)) return notTheFile;
    char buffer[1024];
    while (contents.size() <= limit) {
      const auto wanted = static_cast<DWORD>(std::min(sizeof buffer, limit + 1 - contents.size()));
      DWORD got = 0;
      if (!::ReadFile(file.Get(), buffer, wanted, &got, nullptr)) return LastError();
      if (got == 0) break;
      contents.append(buffer, got);
    }
    return {};
  }

  FileResult CreateExclusive(const std::string& name, std::optional<FilePermissions>,
                             std::unique_ptr<PortFile>& file) override {
    // Shared for deleting alone, so that the control handler can remove it while it is still
    // being written; nobody else reads or writes it.
    UniqueHandle created(::CreateFileW(PathHere(name).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE,
                                       nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!created.Valid()) return LastError();
    file = std::make_unique<WindowsFile>(std::move(created));
    return {};
  }

  FileResult Link(const std::string& name, const std::string& linkName, bool& linked) override {
    linked =
        ::CreateHardLinkW(PathHere(linkName).c_str(), PathHere(name).c_str(), nullptr) != FALSE;
    if (linked) return {};
    const DWORD error = ::GetLastError();
    if (CannotLink(error)) return {};
    return ErrorOf(error);
  }

  FileResult Replace(const std::string& from, const std::string& to) override {
    const std::wstring source = PathHere(from);
    const std::wstring target = PathHere(to);
    return OutcomeOf(RetryWhileBusy([&] {
      return ::MoveFileExW(source.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }));
  }

  FileResult Remove(const std::string& name) override {
    const std::wstring path = PathHere(name);
    if (!RetryWhileBusy([&] { return ::DeleteFileW(path.c_str()); }) &&
        ::GetLastError() != ERROR_FILE_NOT_FOUND) {
      return LastError();
    }
    return {};
  }

  // The renames were written through already; the names made and removed otherwise (second
  // names, the commit record) reach the disk with the directory flushed.
  FileResult Sync() override {
    if (namesOnly_) return {};
    const UniqueHandle directory = OpenHere(GENERIC_WRITE);
    if (!directory.Valid() || !::FlushFileBuffers(directory.Get())) {
      const DWORD error = ::GetLastError();
      if (!CannotFlushDirectory(error)) return ErrorOf(error);
    }
    return {};
  }

 private:
  // Opens the lock file as asked, into lock_, waiting while another run holds it (a sharing
  // violation), with the notice after about a second, and while a holder's delete is pending.
  // `absent`: opened only where it is there (OPEN_EXISTING), and it was not.
  FileResult OpenLockFile(DWORD access, DWORD sharing, DWORD disposition, DWORD flags,
                          bool& absent) {
    int pendingDeletes = 0;
    int heldTries = 0;
    const std::wstring path = PathHere(kLockName);
    for (;;) {
      UniqueHandle lock(
          ::CreateFileW(path.c_str(), access, sharing, nullptr, disposition, flags, nullptr));
      if (lock.Valid()) {
        lock_ = std::move(lock);
        return {};
      }
      const DWORD error = ::GetLastError();
      if (error == ERROR_FILE_NOT_FOUND && disposition == OPEN_EXISTING) {
        absent = true;
        return {};
      }
      if (error == ERROR_ACCESS_DENIED && ++pendingDeletes > kPendingDeleteRetries) {
        return ErrorOf(error);
      }
      if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) return ErrorOf(error);
      if (error == ERROR_SHARING_VIOLATION && ++heldTries == kQuietLockRetries) {
        WriteNotice("waiting for another run in " + CurrentDirectoryPath() + " to finish (lock " +
                    kLockName + ")");
      }
      ::Sleep(kLockRetryMs);
    }
  }

  UniqueHandle directory_;
  bool namesOnly_;
  UniqueHandle lock_;
};

class WindowsFilePort final : public FilePort {
 public:
  FileResult OpenDirectory(std::unique_ptr<PortDirectory>& directory) override {
    UniqueHandle opened = OpenHere(FILE_LIST_DIRECTORY);
    bool namesOnly = false;
    if (!opened.Valid() && ::GetLastError() == ERROR_ACCESS_DENIED) {
      // One the user may add files to but not list: its names are reached one by one.
      opened = OpenHere(FILE_TRAVERSE);
      namesOnly = true;
    }
    if (!opened.Valid()) return LastError();
    directory = std::make_unique<WindowsDirectory>(std::move(opened), namesOnly);
    return {};
  }

  std::uint64_t RandomNumber() override { return WindowsRandomNumber(); }
  std::string DirectoryPath() override { return CurrentDirectoryPath(); }
  void Notice(std::string_view line) override { WriteNotice(line); }

  void DeferTermination() noexcept override { DeferTerminationEvents(); }
  void AllowTermination() noexcept override { AllowTerminationEvents(); }
};

}  // namespace

FilePort& PlatformFilePort() {
  static WindowsFilePort port;
  return port;
}

void RemoveNameForSignal(const char* name) noexcept {
  // The console-control handler runs on a thread of its own, where the heap may be used; the
  // name is made whole as every other is, so that it reaches a temporary in a deep folder.
  try {
    (void)::DeleteFileW(PathHere(name).c_str());
  } catch (...) {
    // Memory ran out: the temporary is left, as after a power cut; the next run takes it away.
  }
}

void ReleaseLockForSignal() noexcept {
  // Nothing to do: the lock file goes with the process's handles, however the process ends.
}
