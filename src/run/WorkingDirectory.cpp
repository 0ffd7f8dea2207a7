// Changing the working directory.
#include "run/WorkingDirectory.h"

#include <unistd.h>

#include <cerrno>

int EnterDirectory(const std::string& path) noexcept {
  return ::chdir(path.c_str()) == 0 ? 0 : errno;
}
