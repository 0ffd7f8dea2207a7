// Fork, exec and wait, with the output collected through files: a daemon the program starts
// (the tmux server) may keep the descriptors open, and a pipe would then never end.
#include "ProcessRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace {

// Closed on exec, so that a program started beside another does not hold the other's output.
int TemporaryFile() {
  char name[] = "/tmp/lotto-process-XXXXXX";
  const int fd = ::mkostemp(name, O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  ::unlink(name);
  return fd;
}

// All that was written to `fd` so far, read from the start without moving its offset, which
// the program shares.
std::string ReadFromStart(int fd) {
  std::string text;
  char buffer[4096];
  off_t offset = 0;
  ssize_t got = 0;
  while ((got = ::pread(fd, buffer, sizeof buffer, offset)) > 0) {
    text.append(buffer, static_cast<std::size_t>(got));
    offset += got;
  }
  return text;
}

}  // namespace

StartedProcess::StartedProcess(const std::vector<std::string>& argv, const ProcessOptions& options)
    : ownGroup_(options.withoutTerminal), out_(TemporaryFile()), err_(TemporaryFile()) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    if (options.withoutTerminal) ::setsid();
    const int input = ::open("/dev/null", O_RDONLY);
    ::dup2(input, 0);
    ::dup2(out_, 1);
    ::dup2(err_, 2);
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
}

StartedProcess::~StartedProcess() {
  if (!reaped_) {
    (void)::kill(ownGroup_ ? -pid_ : pid_, SIGKILL);
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
  }
  ::close(out_);
  ::close(err_);
}

std::string StartedProcess::OutSoFar() const {
  return ReadFromStart(out_);
}

std::string StartedProcess::ErrSoFar() const {
  return ReadFromStart(err_);
}

void StartedProcess::Signal(int signal) const {
  if (!reaped_) (void)::kill(pid_, signal);
}

bool StartedProcess::HasExited() {
  if (!reaped_ && ::waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
  return reaped_;
}

ProcessResult StartedProcess::Wait() {
  while (!reaped_) {
    if (::waitpid(pid_, &status_, 0) == pid_) {
      reaped_ = true;
    } else if (errno != EINTR) {
      throw std::runtime_error("waitpid failed");
    }
  }
  ProcessResult result;
  if (WIFEXITED(status_)) result.exitStatus = WEXITSTATUS(status_);
  if (WIFSIGNALED(status_)) result.signal = WTERMSIG(status_);
  result.out = OutSoFar();
  result.err = ErrSoFar();
  return result;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  StartedProcess process(argv, options);
  return process.Wait();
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
