// Running a program from a test and collecting what it did: exit status (or the signal that
// ended it), standard output and standard error. The program can be started in a session of its
// own, which has no controlling terminal, and is killed by an alarm if it hangs. It can also be
// started and left running while the test does something else (starts another beside it, sends
// it a signal, reads what it has said so far), and waited for later.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ProcessOptions {
  std::string directory;  // working directory; empty: the test's own
  // Variables set (a value) or removed (nullopt) on top of the test's environment.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  bool withoutTerminal = false;  // setsid(): no controlling terminal, a process group of its own
  unsigned hangGuardSeconds = 60;
};

struct ProcessResult {
  int exitStatus = -1;  // the status it exited with, -1 when a signal ended it
  int signal = 0;       // the signal that ended it, 0 when it exited
  std::string out;
  std::string err;
};

// A program started with standard input from /dev/null and not yet waited for.
class StartedProcess {
 public:
  StartedProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});
  StartedProcess(const StartedProcess&) = delete;
  StartedProcess& operator=(const StartedProcess&) = delete;
  // One never waited for is killed (its whole process group, where it has one of its own, so
  // that nothing it started outlives the test) and reaped.
  ~StartedProcess();

  [[nodiscard]] pid_t Pid() const { return pid_; }
  // What it has written so far.
  [[nodiscard]] std::string OutSoFar() const;
  [[nodiscard]] std::string ErrSoFar() const;
  // Sends `signal` to the program alone.
  void Signal(int signal) const;
  // True once it has ended (it is reaped by Wait all the same).
  [[nodiscard]] bool HasExited();
  // Waits for it to end; what it did. Once only.
  ProcessResult Wait();

 private:
  pid_t pid_ = -1;
  bool ownGroup_ = false;
  bool reaped_ = false;
  int status_ = 0;
  int out_ = -1;
  int err_ = -1;
};

// Runs `argv` (argv[0] a path or a name on PATH) with standard input from /dev/null and waits.
ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// `text` quoted for sh.
std::string ShellQuoted(const std::string& text);
