// Running a program from a test and collecting what it did: exit status (or the signal that
// ended it), standard output and standard error. The program can be started in a session of its
// own, which has no controlling terminal, and is killed by an alarm if it hangs.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ProcessOptions {
  std::string directory;  // working directory; empty: the test's own
  // Variables set (a value) or removed (nullopt) on top of the test's environment.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  bool withoutTerminal = false;  // setsid(): no controlling terminal
  unsigned hangGuardSeconds = 60;
};

struct ProcessResult {
  int exitStatus = -1;  // the status it exited with, -1 when a signal ended it
  int signal = 0;       // the signal that ended it, 0 when it exited
  std::string out;
  std::string err;
};

// Runs `argv` (argv[0] a path or a name on PATH) with standard input from /dev/null and waits.
ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// `text` quoted for sh.
std::string ShellQuoted(const std::string& text);
