// FileExists on POSIX: open for reading, look at what opened, close. The file is never read, and
// nothing is left open or pending for later file operations.
#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "system/FileExists.h"
#include "system/posix/UniqueDescriptor.h"

bool FileExists(const ShortText& name) {
  if (name.Empty()) return false;
  // The name must be a C string of its own: a ShortText may hold a zero byte in the middle,
  // which would silently name a different file.
  if (name.View().find('\0') != std::string_view::npos) return false;
  // Non-blocking, so that a named pipe with no writer answers at once instead of holding the
  // run; no controlling terminal, so that naming a terminal device cannot take one over.
  UniqueDescriptor file(::open(name.Str().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.Get() < 0) return false;
  // A directory opens for reading on POSIX, but it can never be read as a text file, so it
  // counts as absent.
  struct stat status {};
  const bool isFile = ::fstat(file.Get(), &status) == 0 && !S_ISDIR(status.st_mode);
  const bool closed = file.Close() == 0;
  return isFile && closed;
}
