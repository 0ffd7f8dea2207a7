// The recording, fault-injecting system calls the tests install.
#include "ScriptedFileCalls.h"

#include <algorithm>
#include <cerrno>

// Takes the place of the file port's system calls from construction to destruction, then puts back
// what was installed before, so nested instances must end in reverse order. Each override asks
// Fails, which records the call, runs the hook and decides; a call chosen to fail sets errno and
// returns -1 without reaching the system, except in Close and SyncEverything. Other calls go to
// real_, not to previous_. Opened and Close keep names_ in step with the open descriptors, so
// calls given only a descriptor are recorded by file name.
ScriptedFileCalls::ScriptedFileCalls()
    : real_(SystemFileCalls()), previous_(SetPosixFileCalls(this)) {}

ScriptedFileCalls::~ScriptedFileCalls() {
  SetPosixFileCalls(previous_);
}

// The call is recorded first, so the hook sees it, and the decision comes last, so a hook that
// sets failAt or failEvery can fail the very call it runs for. With failAt 3, the third call finds
// calls.size() at 3 and fails, and the fourth goes through unless failEvery names its operation; 0
// matches nothing, as the size is at least 1 after the push.
bool ScriptedFileCalls::Fails(const std::string& operation, const std::string& name) {
  calls.push_back(Call{operation, name});
  if (before) before(calls.back());
  return calls.size() == failAt || operation == failEvery;
}

// A descriptor not opened through this object, or already closed, gives an empty name, and its
// call is still counted.
std::string ScriptedFileCalls::NameOf(int fd) const {
  const auto found = names_.find(fd);
  return found == names_.end() ? std::string() : found->second;
}

// A failed open passes through with the real call's errno untouched. Descriptor numbers are
// reused, so an entry under the same number is overwritten, where a plain insert would keep the
// old name.
int ScriptedFileCalls::Opened(int fd, const std::string& name) {
  if (fd >= 0) names_.insert_or_assign(fd, name);
  return fd;
}

// The call is recorded under `path`, but its descriptor is remembered as "." because Sync and
// Close tell a directory from a file by that name.
int ScriptedFileCalls::OpenDirectory(const char* path) {
  if (Fails("open-directory", path)) return errno = failErrno, -1;
  // Built in place: assigning the literal to a map entry trips a false -Wrestrict in GCC 12.
  return Opened(real_.OpenDirectory(path), std::string(1, '.'));
}

int ScriptedFileCalls::OpenDirectoryForNames(const char* path) {
  if (Fails("open-directory-for-names", path)) return errno = failErrno, -1;
  return Opened(real_.OpenDirectoryForNames(path), std::string(1, '.'));
}

int ScriptedFileCalls::CreateLockFile(int dirFd, const char* name, mode_t mode) {
  if (Fails("create-lock", name)) return errno = failErrno, -1;
  return Opened(real_.CreateLockFile(dirFd, name, mode), name);
}

int ScriptedFileCalls::Lock(int fd, bool wait) {
  if (Fails("lock", NameOf(fd))) return errno = failErrno, -1;
  return real_.Lock(fd, wait);
}

int ScriptedFileCalls::LockShared(int fd, bool wait) {
  if (Fails("lock-shared", NameOf(fd))) return errno = failErrno, -1;
  return real_.LockShared(fd, wait);
}

int ScriptedFileCalls::StatFileSystem(int fd, struct statvfs* out) {
  if (Fails("statvfs", NameOf(fd))) return errno = failErrno, -1;
  return real_.StatFileSystem(fd, out);
}

int ScriptedFileCalls::StatDescriptor(int fd, struct stat* out) {
  if (Fails("fstat", NameOf(fd))) return errno = failErrno, -1;
  return real_.StatDescriptor(fd, out);
}

int ScriptedFileCalls::StatName(int dirFd, const char* name, struct stat* out) {
  if (Fails("stat", name)) return errno = failErrno, -1;
  return real_.StatName(dirFd, name, out);
}

int ScriptedFileCalls::StatAttributes(int dirFd, const char* name, NameAttributes* out) {
  if (Fails("attributes", name)) return errno = failErrno, -1;
  return real_.StatAttributes(dirFd, name, out);
}

int ScriptedFileCalls::CheckAccess(int dirFd, const char* name, int mode) {
  if (Fails("access", name)) return errno = failErrno, -1;
  return real_.CheckAccess(dirFd, name, mode);
}

int ScriptedFileCalls::ReadDirectory(int dirFd, std::vector<std::string>& names) {
  if (Fails("read-directory", NameOf(dirFd))) return errno = failErrno, -1;
  return real_.ReadDirectory(dirFd, names);
}

int ScriptedFileCalls::OpenForReading(int dirFd, const char* name, bool keepAccessTime) {
  if (Fails("open-read", name)) return errno = failErrno, -1;
  return Opened(real_.OpenForReading(dirFd, name, keepAccessTime), name);
}

int ScriptedFileCalls::OpenPath(int dirFd, const char* name) {
  if (Fails("open-path", name)) return errno = failErrno, -1;
  return Opened(real_.OpenPath(dirFd, name), name);
}

// The new descriptor takes the name of `pathFd`, whose own entry stays until it is closed.
int ScriptedFileCalls::Reopen(int pathFd, bool keepAccessTime) {
  const std::string name = NameOf(pathFd);
  if (Fails("reopen", name)) return errno = failErrno, -1;
  return Opened(real_.Reopen(pathFd, keepAccessTime), name);
}

ssize_t ScriptedFileCalls::ReadLink(int dirFd, const char* name, char* buffer, std::size_t size) {
  if (Fails("read-link", name)) return errno = failErrno, -1;
  return real_.ReadLink(dirFd, name, buffer, size);
}

ssize_t ScriptedFileCalls::Read(int fd, void* data, std::size_t size) {
  if (Fails("read", NameOf(fd))) return errno = failErrno, -1;
  return real_.Read(fd, data, size);
}

int ScriptedFileCalls::CreateFile(int dirFd, const char* name, mode_t mode) {
  if (Fails("create", name)) return errno = failErrno, -1;
  return Opened(real_.CreateFile(dirFd, name, mode), name);
}

int ScriptedFileCalls::ChangeOwner(int fd, uid_t owner, gid_t group) {
  if (Fails("chown", NameOf(fd))) return errno = failErrno, -1;
  return real_.ChangeOwner(fd, owner, group);
}

int ScriptedFileCalls::ChangeMode(int fd, mode_t mode) {
  if (Fails("chmod", NameOf(fd))) return errno = failErrno, -1;
  return real_.ChangeMode(fd, mode);
}

// Short writes come from passing on a smaller size: with largestWrite 100, a request for 4096
// bytes writes at most 100, and the returned count tells the caller to continue.
ssize_t ScriptedFileCalls::Write(int fd, const void* data, std::size_t size) {
  if (Fails("write", NameOf(fd))) return errno = failErrno, -1;
  return real_.Write(fd, data, std::min(size, largestWrite));
}

int ScriptedFileCalls::Sync(int fd) {
  const std::string name = NameOf(fd);
  if (Fails(name == "." ? "fsync-directory" : "fsync", name)) return errno = failErrno, -1;
  return real_.Sync(fd);
}

int ScriptedFileCalls::SyncFileSystem(int fd) {
  if (Fails("syncfs", NameOf(fd))) return errno = failErrno, -1;
  return real_.SyncFileSystem(fd);
}

// Takes a number in the sequence like the other calls, so a failAt that lands here is used up
// without a failure.
void ScriptedFileCalls::SyncEverything() {
  // sync() cannot fail.
  (void)Fails("sync", ".");
  real_.SyncEverything();
}

// The name is copied before its entry goes, and errno is set after the real close, which could
// otherwise overwrite it.
int ScriptedFileCalls::Close(int fd) {
  const std::string name = NameOf(fd);
  const bool fails = Fails(name == "." ? "close-directory" : "close", name);
  names_.erase(fd);
  // As on Linux, the descriptor is released even by a close that reports a failure.
  const int result = real_.Close(fd);
  if (fails) return errno = failErrno, -1;
  return result;
}

// Recorded under the new name, as in Rename; `from` does not appear in calls.
int ScriptedFileCalls::Link(int dirFd, const char* from, const char* to) {
  if (Fails("link", to)) return errno = failErrno, -1;
  return real_.Link(dirFd, from, to);
}

int ScriptedFileCalls::Rename(int dirFd, const char* from, const char* to) {
  if (Fails("rename", to)) return errno = failErrno, -1;
  return real_.Rename(dirFd, from, to);
}

int ScriptedFileCalls::Remove(int dirFd, const char* name) {
  if (Fails("remove", name)) return errno = failErrno, -1;
  return real_.Remove(dirFd, name);
}

ssize_t ScriptedFileCalls::KernelRandom(void* data, std::size_t size) {
  if (Fails("getrandom", "")) return errno = failErrno, -1;
  return real_.KernelRandom(data, size);
}

int ScriptedFileCalls::OpenRandomDevice() {
  if (Fails("open-random", "/dev/urandom")) return errno = failErrno, -1;
  return Opened(real_.OpenRandomDevice(), "/dev/urandom");
}

// The strings must match those passed to Fails; one not listed counts as not reading. Closing,
// syncing and create-lock are left out, while locking an open descriptor is in.
bool IsReadingCall(const std::string& operation) {
  return operation == "open-directory" || operation == "open-directory-for-names" ||
         operation == "lock" || operation == "lock-shared" || operation == "statvfs" ||
         operation == "fstat" || operation == "stat" || operation == "attributes" ||
         operation == "access" || operation == "read-directory" || operation == "open-read" ||
         operation == "open-path" || operation == "reopen" || operation == "read-link" ||
         operation == "read" || operation == "getrandom" || operation == "open-random";
}
