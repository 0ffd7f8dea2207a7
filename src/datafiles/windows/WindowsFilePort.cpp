// The file port on Windows. The directory is the current one, held open for the whole run without
// delete sharing, so that it can be neither removed nor renamed under the run; every name is
// taken relative to it. A temporary is created with CREATE_NEW, written in full, flushed with
// FlushFileBuffers, and put in place with MoveFileExW(REPLACE_EXISTING | WRITE_THROUGH), which
// returns only when the rename is on the disk: that is what makes the directory's names durable,
// so Sync has nothing left to do.
//
// The lock is a hidden file in the directory, opened with no sharing at all and deleted by the
// system when it is closed, or when the process holding it ends in any way; a second run finds
// it taken (a sharing violation) and tries again until it is free.
//
// Windows has no permission bits a new file could take from the old one: a data file is created
// as an ordinary file with no attributes set (not read-only, hidden or system), and its access
// rights are those the directory gives every new file.
#include <windows.h>

#include "datafiles/FilePort.h"
#include "text/windows/SystemMessage.h"
#include "text/windows/UniqueHandle.h"
#include "text/windows/WideText.h"
#include "text/windows/WriteFully.h"

namespace {

constexpr wchar_t kLockName[] = L".lotto-setup.lock";
// How long a run waits before it tries a lock held by another run again.
constexpr DWORD kLockRetryMs = 50;
// A lock file being deleted as its holder closes it cannot be opened for that moment
// (ERROR_ACCESS_DENIED for a delete pending); that is tried again, this often, before the error
// is taken for a directory that refuses the lock for good.
constexpr int kPendingDeleteRetries = 20;

SystemError ErrorOf(DWORD error) {
  return SystemError{static_cast<int>(error), SystemMessage(error)};
}

FileOutcome LastError() {
  return ErrorOf(::GetLastError());
}

FileOutcome OutcomeOf(BOOL done) {
  if (!done) return LastError();
  return {};
}

class WindowsFile final : public PortFile {
 public:
  explicit WindowsFile(UniqueHandle file) : file_(std::move(file)) {}

  // The new file has the rights the directory gives it; there is nothing to carry over.
  FileOutcome KeepPermissions(FilePermissions) override { return {}; }

  FileOutcome Write(std::string_view bytes) override {
    // A write that takes nothing and reports no error is a disk that is full.
    if (const DWORD error = WriteFully(file_.Get(), bytes, ERROR_DISK_FULL)) return ErrorOf(error);
    return {};
  }

  FileOutcome Flush() override {
    // A device that cannot flush (ERROR_INVALID_FUNCTION) has the bytes all the same.
    if (::FlushFileBuffers(file_.Get()) || ::GetLastError() == ERROR_INVALID_FUNCTION) return {};
    return LastError();
  }

  FileOutcome Close() override {
    if (const DWORD error = file_.Close()) return ErrorOf(error);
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
    info.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  }
  return info;
}

// Whether the file `name` can be replaced at all: Windows puts no file in the place of one that
// is open anywhere (the lottery program reading it, an editor, however they share it), nor of
// one the user may not delete. Asked before anything is written, so that such a file refuses
// the run as a whole instead of stopping it halfway through putting the files in place. The file
// is opened for deleting and shared with nobody, which fails while any other handle is open, and
// closed at once.
FileOutcome TestReplaceable(const std::string& name) {
  UniqueHandle probe(::CreateFileW(WideFromNarrow(name).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!probe.Valid()) return LastError();
  return {};
}

class WindowsDirectory final : public PortDirectory {
 public:
  explicit WindowsDirectory(UniqueHandle directory) : directory_(std::move(directory)) {}

  FileOutcome Lock() override {
    int pendingDeletes = 0;
    for (;;) {
      UniqueHandle lock(::CreateFileW(kLockName, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
      if (lock.Valid()) {
        lock_ = std::move(lock);
        return {};
      }
      const DWORD error = ::GetLastError();
      if (error == ERROR_ACCESS_DENIED && ++pendingDeletes > kPendingDeleteRetries) {
        return ErrorOf(error);
      }
      if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) return ErrorOf(error);
      ::Sleep(kLockRetryMs);
    }
  }

  FileOutcome TestReadOnly(bool& readOnly) override {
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

  FileOutcome ListNames(std::vector<std::string>& names) override {
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        ::FindFirstFileExW(L"*", FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_FILE_NOT_FOUND) return {};
      return LastError();
    }
    DWORD error = ERROR_SUCCESS;
    do {
      const std::wstring_view name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(NarrowFromWide(name));
    } while (::FindNextFileW(search, &found));
    error = ::GetLastError();
    ::FindClose(search);
    if (error != ERROR_NO_MORE_FILES) return ErrorOf(error);
    return {};
  }

  FileOutcome LookUp(const std::string& name, NameInfo& info) override {
    info = NameInfo{};
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(WideFromNarrow(name).c_str(), GetFileExInfoStandard, &data)) {
      if (::GetLastError() == ERROR_FILE_NOT_FOUND) return {};
      return LastError();
    }
    info = InfoOf(data.dwFileAttributes);
    if (info.kind == NameInfo::Kind::kFile && !info.readOnly) return TestReplaceable(name);
    return {};
  }

  FileOutcome CreateExclusive(const std::string& name, std::optional<FilePermissions>,
                              std::unique_ptr<PortFile>& file) override {
    // Shared for deleting alone, so that the control handler can remove it while it is still
    // being written; nobody else reads or writes it.
    UniqueHandle created(::CreateFileW(WideFromNarrow(name).c_str(), GENERIC_WRITE,
                                       FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!created.Valid()) return LastError();
    file = std::make_unique<WindowsFile>(std::move(created));
    return {};
  }

  FileOutcome Replace(const std::string& temporary, const std::string& name) override {
    return OutcomeOf(::MoveFileExW(WideFromNarrow(temporary).c_str(), WideFromNarrow(name).c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  }

  FileOutcome Remove(const std::string& name) override {
    if (!::DeleteFileW(WideFromNarrow(name).c_str()) && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
      return LastError();
    }
    return {};
  }

  // Every rename was written through to the disk before it returned.
  FileOutcome Sync() override { return {}; }

 private:
  UniqueHandle directory_;
  UniqueHandle lock_;
};

class WindowsFilePort final : public FilePort {
 public:
  FileOutcome OpenDirectory(std::unique_ptr<PortDirectory>& directory) override {
    // Backup semantics is what opens a directory at all; it asks for no privilege.
    UniqueHandle opened(::CreateFileW(L".", FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!opened.Valid()) return LastError();
    directory = std::make_unique<WindowsDirectory>(std::move(opened));
    return {};
  }

  unsigned long ProcessNumber() override { return ::GetCurrentProcessId(); }
};

}  // namespace

FilePort& PlatformFilePort() {
  static WindowsFilePort port;
  return port;
}

void RemoveNameForSignal(const char* name) noexcept {
  // The console-control handler runs on a thread of its own, where the ANSI call is as good as
  // any: the temporaries' names are plain ASCII.
  (void)::DeleteFileA(name);
}
