// strace attached to a running program for the length of a scope, to hold it inside a system
// call (delay injection) or to kill it at one (signal injection) at a chosen file operation.
// Attaching to the program at the confirmation, rather than starting it under strace, keeps the
// program's start and its pid exactly as in every other run, and lets the path filter name the
// temporaries, whose names hold the pid when the program is lotto-setup-traceable
// (LOTTO_SETUP_TRACEABLE_PATH), the test build's lotto-setup that names them so.
//
//   TraceAttachment trace(pid, TraceAttachment::FileOperationsIn(directory, pid),
//                         {"-e", "inject=renameat:signal=KILL:when=2"});
//   ASSERT_TRUE(trace.Attached()) << trace.Log();
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class TraceAttachment {
 public:
  // True when strace can be run here.
  static bool Available();

  // strace's path filter for the file operations of one run of lotto-setup-traceable in
  // `directory` by `pid`: the directory itself (every *at call through its descriptor), each
  // data file, each of the run's temporaries and backups (every attempt at their names), the
  // lock file and the commit record under its plain names. With it, counts and injections see
  // those operations alone, never the writes to the terminal.
  static std::vector<std::string> FileOperationsIn(const std::string& directory, pid_t pid);

  // Attaches to `pid` with `filter` and `options` (e.g. -e inject=...) and waits until strace
  // says it is attached; the trace itself goes to `output` (nothing kept by default).
  TraceAttachment(pid_t pid, const std::vector<std::string>& filter,
                  const std::vector<std::string>& options, const std::string& output = "/dev/null");
  TraceAttachment(const TraceAttachment&) = delete;
  TraceAttachment& operator=(const TraceAttachment&) = delete;
  // Detaches (SIGTERM to strace) if the program still runs, and waits for strace.
  ~TraceAttachment();

  [[nodiscard]] bool Attached() const { return attached_; }
  // What strace said on its standard error, for failure messages.
  [[nodiscard]] std::string Log() const;

 private:
  pid_t strace_ = -1;
  std::string logPath_;
  bool attached_ = false;
};
