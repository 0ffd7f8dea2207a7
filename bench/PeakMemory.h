// PeakMemory: how much memory a running process has had resident at most so far, read while it
// still runs (and so at a moment of the driver's choosing, such as its first prompt), not only
// once it has ended as wait4's usage tells it.
#pragma once

#include <sys/types.h>

// The process's high-water mark of resident memory in KiB (VmHWM in /proc/PID/status), or -1
// where it cannot be read (the process gone, or no /proc).
long PeakResidentKiB(pid_t process);
