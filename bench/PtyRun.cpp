// The pseudo-terminal side of a benchmark run: the pty, the child on it, the reading of its
// output and the scripted typing.
//
// The driver keeps its own descriptor of the slave side open for the whole run. Without it the
// master reports a hang-up before the child has opened the slave and again as soon as the child
// has closed it, and output still in flight could be mistaken for the end; with it the end of a
// run is the child's exit as wait4 reports it, and the master is drained after that.
#include "PtyRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "PeakMemory.h"
#include "support/ScratchDirectory.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A descriptor closed when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  [[nodiscard]] int Get() const { return fd_; }

 private:
  int fd_;
};

// The entries left in `directory`.
int EntryCount(const std::filesystem::path& directory) {
  std::error_code error;
  int count = 0;
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    ++count;
  }
  return count;
}

// The environment of the parent with TERM set to what the pty claims to be.
std::vector<std::string> ChildEnvironment(const std::string& term) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "TERM=", 5) != 0) entries.emplace_back(*entry);
  }
  entries.emplace_back("TERM=" + term);
  return entries;
}

// Everything the child writes, read from the master as it comes.
class OutputReader {
 public:
  OutputReader(int master, pid_t child) : master_(master), child_(child) {}

  // Reads what arrives until `deadline`; returns true as soon as at least one byte came, false
  // at the deadline or once the child has ended and all it wrote has been read.
  bool ReadUntil(Clock::time_point deadline) {
    // The slave stays open in the driver, so the master never reports a hang-up; a child that
    // ended is noticed by looking at it between short polls instead.
    constexpr std::chrono::milliseconds kLookAtChild{10};
    for (;;) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return false;
      pollfd entry{master_, POLLIN, 0};
      int ready = poll(&entry, 1, static_cast<int>(std::min(left, kLookAtChild).count()));
      if (ready < 0 && errno != EINTR) return false;
      if (ready > 0 && Drain() > 0) return true;
      if (ChildEnded()) return Drain() > 0;
    }
  }

  // Waits until `text` is somewhere in the output; false at the deadline.
  bool WaitFor(std::string_view text, Clock::time_point deadline) {
    std::size_t searchedUpTo = 0;
    for (;;) {
      // The text may arrive split over reads, so the tail already searched is searched again.
      std::size_t from = searchedUpTo >= text.size() ? searchedUpTo - text.size() + 1 : 0;
      if (output_.find(text, from) != std::string::npos) return true;
      searchedUpTo = output_.size();
      if (!ReadUntil(deadline)) return false;
    }
  }

  // Waits until the output has been quiet for `quiet`; false when it still flows at `deadline`.
  bool Settle(std::chrono::milliseconds quiet, Clock::time_point deadline) {
    for (;;) {
      auto quietEnd = Clock::now() + quiet;
      if (!ReadUntil(std::min(quietEnd, deadline))) return Clock::now() < deadline;
      if (Clock::now() >= deadline) return false;
    }
  }

  // Reads whatever is there without waiting; returns the number of bytes read.
  std::size_t Drain() {
    std::size_t total = 0;
    char buffer[4096];
    for (;;) {
      ssize_t count = read(master_, buffer, sizeof buffer);
      if (count > 0) {
        // A runaway child is still counted, but kept only up to a bound.
        std::size_t keep = std::min(static_cast<std::size_t>(count), kKeptBytes - output_.size());
        output_.append(buffer, keep);
        byteCount_ += static_cast<std::size_t>(count);
        total += static_cast<std::size_t>(count);
        continue;
      }
      if (count < 0 && errno == EINTR) continue;
      return total;  // EAGAIN, or EIO once nobody holds the slave
    }
  }

  // The output as far as it is kept, and the number of bytes written in all.
  [[nodiscard]] const std::string& Output() const { return output_; }
  [[nodiscard]] std::size_t ByteCount() const { return byteCount_; }

  // True once the child has ended; it is left to be reaped by wait4 with its usage.
  [[nodiscard]] bool ChildEnded() const {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == child_;
  }

 private:
  static constexpr std::size_t kKeptBytes = std::size_t{16} << 20;

  int master_;
  pid_t child_;
  std::string output_;
  std::size_t byteCount_ = 0;
};

bool IsPrintable(char key) {
  auto code = static_cast<unsigned char>(key);
  return code >= 32 && code != 127;
}

// Waits for the child to end, reading its output meanwhile. A run that already failed, or a
// child still there at the deadline, is killed with its whole process group (setsid made the
// child its leader, so the group is exactly what this run started).
void AwaitExit(pid_t child, OutputReader& reader, Clock::time_point deadline,
               PtyRunResult& result) {
  int status = 0;
  rusage usage{};
  if (!result.failure.empty()) kill(-child, SIGKILL);
  for (;;) {
    pid_t done = wait4(child, &status, WNOHANG, &usage);
    if (done == child) break;
    if (done < 0 && errno != EINTR) {
      result.failure = std::string("wait4: ") + std::strerror(errno);
      return;
    }
    if (Clock::now() >= deadline) {
      result.failure = "did not exit before the deadline";
      kill(-child, SIGKILL);
      while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
      }
      break;
    }
    reader.ReadUntil(std::min(deadline, Clock::now() + std::chrono::milliseconds(5)));
  }
  reader.Drain();
  // Kilobytes on Linux. The figure also covers what the forked driver had resident before the
  // exec; the driver keeps little, so for any real program this is below its own peak.
  result.peakKiB = usage.ru_maxrss;
  if (WIFEXITED(status)) {
    result.exited = true;
    result.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
}

}  // namespace

PtyRunResult RunInPty(const PtyRunOptions& options) {
  PtyRunResult result;
  auto fail = [&result](const char* what) {
    result.failure = std::string(what) + ": " + std::strerror(errno);
    return result;
  };

  // The child starts in another directory, so a relative path is made absolute here.
  std::error_code pathError;
  std::string program = std::filesystem::absolute(options.program, pathError).string();
  if (pathError || access(program.c_str(), X_OK) != 0) return fail(options.program.c_str());

  // A fresh working directory for the child, removed with everything in it afterwards.
  std::optional<ScratchDirectory> directory;
  try {
    directory.emplace("lotto-bench");
  } catch (const std::exception&) {
    return fail("a scratch directory");
  }

  Fd master(posix_openpt(O_RDWR | O_NOCTTY));
  if (master.Get() < 0) return fail("posix_openpt");
  if (grantpt(master.Get()) != 0) return fail("grantpt");
  if (unlockpt(master.Get()) != 0) return fail("unlockpt");
  const char* slaveName = ptsname(master.Get());
  if (slaveName == nullptr) return fail("ptsname");
  if (fcntl(master.Get(), F_SETFD, FD_CLOEXEC) != 0) return fail("fcntl");
  if (fcntl(master.Get(), F_SETFL, fcntl(master.Get(), F_GETFL) | O_NONBLOCK) != 0) {
    return fail("fcntl");
  }
  Fd slave(open(slaveName, O_RDWR | O_NOCTTY));
  if (slave.Get() < 0) return fail("open slave");
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  if (ioctl(master.Get(), TIOCSWINSZ, &size) != 0) return fail("TIOCSWINSZ");

  // Everything the child needs is made here: between fork and exec only plain system calls.
  std::vector<std::string> environment = ChildEnvironment(options.term);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> arguments = options.arguments;
  std::vector<char*> argv = {program.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const std::string workingPath = directory->String();
  const char* workingDirectory = workingPath.c_str();

  Clock::time_point start = Clock::now();
  pid_t child = fork();
  if (child < 0) return fail("fork");
  if (child == 0) {
    int fd = slave.Get();
    if (setsid() < 0 || ioctl(fd, TIOCSCTTY, 0) != 0) _exit(126);
    if (dup2(fd, 0) < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(126);
    if (fd > 2) close(fd);
    if (chdir(workingDirectory) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }

  OutputReader reader(master.Get(), child);
  auto deadline = [&options] { return Clock::now() + options.deadline; };

  result.promptSeen = reader.WaitFor(options.firstPrompt, deadline());
  result.firstPromptMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (!result.promptSeen) {
    result.failure = "the first prompt did not arrive";
  } else {
    if (!reader.Settle(options.settle, deadline())) result.failure = "the output never paused";
    result.firstScreenBytes = reader.ByteCount();
    result.firstPromptPeakKiB = PeakResidentKiB(child);
    std::string script;
    for (const std::string& answer : options.answers) script += answer + '\r';
    if (!result.failure.empty()) script.clear();
    for (char key : script) {
      std::size_t before = reader.ByteCount();
      if (write(master.Get(), &key, 1) != 1) {
        fail("write to the terminal");
        break;
      }
      // The answer to a key is all output from its first byte until the output pauses.
      bool answered = reader.ReadUntil(deadline());
      bool settled = answered && reader.Settle(options.settle, deadline());
      KeyOutput keyOutput;
      keyOutput.key = key;
      keyOutput.bytes = reader.ByteCount() - before;
      if (options.keepKeyOutput && before < reader.Output().size()) {
        keyOutput.output = reader.Output().substr(before);
      }
      result.keys.push_back(std::move(keyOutput));
      if (IsPrintable(key)) {
        result.echoBytes += result.keys.back().bytes;
        ++result.printableKeys;
      }
      // Every key of the dialogue shows something, the last one at least the cleared screen.
      if (!answered) {
        result.failure = "no output in answer to a key";
        break;
      }
      if (!settled) {
        result.failure = "the output never paused";
        break;
      }
    }
  }

  AwaitExit(child, reader, deadline(), result);
  result.totalBytes = reader.ByteCount();
  result.filesLeft = EntryCount(directory->Path());
  if (result.failure.empty() && !result.exited && result.signal != 0) {
    result.failure = std::string("ended by signal ") + strsignal(result.signal);
  }
  return result;
}
