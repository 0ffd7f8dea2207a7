// Fork, exec and wait, with the output collected through files: a daemon the program starts
// (the tmux server) may keep the descriptors open, and a pipe would then never end.
#include "ProcessRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace {

// The name is unlinked at once, so the file lives only through its descriptors and nothing stays
// in /tmp; ReadAll closes the one returned here.
int TemporaryFile() {
  char name[] = "/tmp/lotto-process-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  ::unlink(name);
  return fd;
}

// Takes over `fd` and closes it. The child's writes moved the offset it shares with this
// descriptor, hence the rewind before reading.
std::string ReadAll(int fd) {
  std::string text;
  ::lseek(fd, 0, SEEK_SET);
  char buffer[4096];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, got);
  ::close(fd);
  return text;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  const int out = TemporaryFile();
  const int err = TemporaryFile();
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers lead into `argv`'s own strings; execvp needs the null after the last.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    if (options.withoutTerminal) ::setsid();
    const int input = ::open("/dev/null", O_RDONLY);
    ::dup2(input, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // A failure in the child shows only as an exit status: 126 for the directory, 127 for execvp.
    // _exit keeps the child from flushing its copy of the test's stdio buffers.
    if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ::_exit(126);
    for (const auto& [name, value] : options.environment) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    ::alarm(options.hangGuardSeconds);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }

  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  ProcessResult result;
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.out = ReadAll(out);
  result.err = ReadAll(err);
  return result;
}

// Inside single quotes sh takes no escapes, so each quote closes the string, adds an escaped one
// and reopens it: it's becomes 'it'\''s', and empty text becomes ''.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}
