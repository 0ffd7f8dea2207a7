// The notice goes out in one write, so that it is never torn by another process's output.
#include "datafiles/posix/PosixNotice.h"

#include <unistd.h>

#include <climits>

#include "system/posix/WriteFully.h"

void PosixNotice(std::string_view line) {
  std::string text = "lotto-setup: ";
  text += line;
  text += '\n';
  (void)WriteFully(STDERR_FILENO, text);
}

std::string PosixDirectoryPath() {
  char path[PATH_MAX];
  if (::getcwd(path, sizeof path) == nullptr) return ".";
  return path;
}
