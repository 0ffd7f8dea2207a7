// The pseudo-terminal pair, the child that makes the slave its controlling terminal before it
// becomes the program, and the polling reads of the master.
#include "support/posix/PtyProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// The environment of the test with `extra` set on top.
std::vector<std::string> ChildEnvironment(
    const std::vector<std::pair<std::string, std::string>>& extra) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool replaced = false;
    for (const auto& [name, value] : extra) {
      std::string prefix = name;
      prefix += '=';
      // The prefix ends in '=' so that only the whole name matches: an extra TERM drops
      // "TERM=xterm" but keeps "TERMINFO=/x".
      replaced |= text.starts_with(prefix);
    }
    if (!replaced) entries.push_back(text);
  }
  for (const auto& [name, value] : extra) {
    std::string entry = name;
    entry += '=';
    entry += value;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

PtyProgram::PtyProgram(const PtyOptions& options) {
  // O_NOCTTY keeps the terminal from becoming the test's own controlling terminal, and O_CLOEXEC
  // keeps the master out of the program.
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    throw std::runtime_error("no pseudo-terminal: " + std::string(std::strerror(errno)));
  }
  const std::string slaveName = ::ptsname(master_);
  slave_ = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) throw std::runtime_error("cannot open " + slaveName);
  // The size is set before the fork, so the program finds it right from its first look.
  Resize(options.columns, options.rows);
  (void)::tcgetattr(slave_, &before_);

  char stderrName[] = "/tmp/lotto-pty-stderr-XXXXXX";
  const int stderrFd = ::mkstemp(stderrName);
  if (stderrFd < 0) throw std::runtime_error("mkstemp failed");
  stderrPath_ = stderrName;

  // Both arrays are built before the fork, leaving the child no memory to allocate. They point
  // into the strings of `environment` and `command`, which must stay unchanged until execve.
  std::vector<std::string> environment = ChildEnvironment(options.environment);
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> command = options.command;
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (std::string& argument : command) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // A session of its own, whose controlling terminal the slave becomes.
    (void)::setsid();
    // TIOCSCTTY works only for a session leader that has no controlling terminal yet, so setsid
    // has to come first.
    const int terminal = ::open(slaveName.c_str(), O_RDWR);
    if (terminal < 0 || ::ioctl(terminal, TIOCSCTTY, 0) != 0) ::_exit(126);
    (void)::dup2(terminal, STDIN_FILENO);
    (void)::dup2(terminal, STDOUT_FILENO);
    (void)::dup2(options.stderrOnTerminal ? terminal : stderrFd, STDERR_FILENO);
    // The signal mask and ignored signals survive execve, so both are reset here; otherwise the
    // program would inherit whatever the test had blocked or ignored.
    sigset_t none;
    sigemptyset(&none);
    (void)::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int signal = 1; signal < NSIG; ++signal) (void)::signal(signal, SIG_DFL);
    if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ::_exit(126);
    const rlimit noCore{0, 0};
    (void)::setrlimit(RLIMIT_CORE, &noCore);
    if (options.addressSpace) {
      const rlimit limit{*options.addressSpace, *options.addressSpace};
      (void)::setrlimit(RLIMIT_AS, &limit);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(stderrFd);
}

PtyProgram::~PtyProgram() {
  // A set status_ means the child has been reaped, and its number may by now belong to another
  // process.
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    (void)::waitpid(pid_, &status, 0);
  }
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
  if (!stderrPath_.empty()) ::unlink(stderrPath_.c_str());
}

bool PtyProgram::ReadSome(Duration deadline) {
  const auto end = Clock::now() + deadline;
  for (;;) {
    // Short waits, so that a program that has ended is noticed: the master never hangs up while
    // the slave is open here.
    const auto left = std::chrono::ceil<Duration>(end - Clock::now());
    // With 500 ms left the poll waits 20; with the deadline past, the clamp gives 0, so even a
    // zero deadline takes bytes that are already there.
    pollfd readable{master_, POLLIN, 0};
    if (::poll(&readable, 1, static_cast<int>(std::clamp<Duration::rep>(left.count(), 0, 20))) >
        0) {
      char buffer[4096];
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got > 0) {
        output_.append(buffer, static_cast<std::size_t>(got));
        return true;
      }
      if (got < 0 && errno == EINTR) continue;
    }
    if (status_ || WaitForExit(Duration{0})) {
      // What it wrote before it ended may still wait in the master.
      readable.revents = 0;
      // Going round again reads those bytes; false comes only once the program has ended and the
      // master is empty.
      if (::poll(&readable, 1, 0) <= 0) return false;
      continue;
    }
    if (Clock::now() >= end) return false;
  }
}

// Searches all output kept since the start, so text that an earlier read brought in is found at
// once, without waiting.
bool PtyProgram::ReadUntil(std::string_view text, Duration deadline) {
  const auto end = Clock::now() + deadline;
  std::size_t searchedUpTo = 0;
  for (;;) {
    // The text may arrive split over reads, so the tail already searched is searched again.
    const std::size_t from = searchedUpTo >= text.size() ? searchedUpTo - text.size() + 1 : 0;
    if (output_.find(text, from) != std::string::npos) return true;
    searchedUpTo = output_.size();
    const auto left = std::chrono::duration_cast<Duration>(end - Clock::now());
    if (left.count() <= 0 || !ReadSome(left)) return false;
  }
}

// Bytes written to the master pass through the terminal's line settings like typed keys: Ctrl-C
// becomes SIGINT while ISIG is set.
void PtyProgram::Type(std::string_view bytes) const {
  (void)!::write(master_, bytes.data(), bytes.size());
}

void PtyProgram::Resize(int columns, int rows) const {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  (void)::ioctl(master_, TIOCSWINSZ, &size);
}

// Asks through the slave held open here, so it still answers after the program has ended.
termios PtyProgram::Settings() const {
  termios now{};
  (void)::tcgetattr(slave_, &now);
  return now;
}

// Polls every 10 ms, and checks at least once even with a zero deadline, as ReadSome relies on. A
// child can be reaped only once, so status_ keeps the result for later calls.
std::optional<int> PtyProgram::WaitForExit(Duration deadline) {
  const auto end = Clock::now() + deadline;
  while (!status_) {
    const pid_t done = ::wait4(pid_, &waitStatus_, WNOHANG, &usage_);
    if (done == pid_) {
      // Death by SIGKILL, signal 9, gives 137; an ordinary exit gives its own code.
      status_ = WIFSIGNALED(waitStatus_) ? 128 + WTERMSIG(waitStatus_) : WEXITSTATUS(waitStatus_);
      break;
    }
    if (Clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return status_;
}

void PtyProgram::Kill() {
  // Besides a reaped child, this guards a pid_ of -1, with which kill would signal every process
  // the test may reach.
  if (pid_ <= 0 || status_) return;
  ::kill(-pid_, SIGKILL);
  ::kill(pid_, SIGKILL);  // in case it died before it made its own session
  // Reaping through WaitForExit also fills in the status and usage that callers read afterwards.
  while (!WaitForExit(Duration{1000})) {
  }
}

std::string PtyProgram::Stderr() const {
  // Stays empty when stderrOnTerminal was set, since that output then arrives through the master.
  std::ifstream file(stderrPath_, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

bool SameSettings(const termios& a, const termios& b) {
  // Compared field by field, because a memcmp of the whole structures could also see padding.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}
