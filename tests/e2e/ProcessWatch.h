// Looking at a running program from outside through /proc: whether it runs, is stopped or has
// ended, the processor time it has used, and the system call it sits in. The signal tests use
// these to wait on the program's states and to tell a program that waits from one that spins.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

struct ProcessSnapshot {
  char state = '?';       // R, S, T (stopped), t (stopped by a tracer), Z, ...
  double cpuSeconds = 0;  // user and system time together
};

// The program as /proc shows it now; nullopt once it is gone (reaped).
std::optional<ProcessSnapshot> SnapshotOf(pid_t pid);

// True when the program has ended: reaped, or a zombie its parent has yet to reap.
bool HasEnded(pid_t pid);

// True when it is stopped by a signal (SIGSTOP, SIGTSTP, SIGTTOU, ...), not by a tracer.
bool IsStopped(pid_t pid);

// The number of the system call it is blocked in; nullopt while it runs or once it is gone.
std::optional<long> BlockedInSyscall(pid_t pid);

// The pid written in `path` (a line with a number); -1 when there is none yet.
pid_t PidInFile(const std::string& path);
