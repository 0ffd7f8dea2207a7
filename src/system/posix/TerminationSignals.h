// The termination signals on POSIX, in one room: which signals end the process, and the handler
// that answers them (system/TerminationHandlers.h installs it; TerminationDeferral.h holds them off
// while the data files change names). The signals are every signal whose default action ends the
// process (signal(7)'s "Term" and "Core"), except SIGKILL, which nothing can catch, and SIGPIPE
// and SIGXFSZ, which the program ignores so that a closed pipe or a file-size limit shows as the
// failed write it is. The stop signals (SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU) and those ignored by
// default (SIGCHLD, SIGCONT, SIGURG, SIGWINCH) are none of them: the terminal answers its own
// (console/posix/TerminalSignals.h).
//
//   every termination signal      the entry's actions in order (the terminal restored with the
//                                 closing clear of a normal end, standard input's settings, the
//                                 files not yet in place and the lock file removed), then death
//                                 by the same signal: SIGINT, SIGTERM, SIGHUP, SIGQUIT, the
//                                 faults, SIGUSR1, SIGALRM, ..., SIGRTMIN to SIGRTMAX
//   SIGPIPE SIGXFSZ               ignored: the write fails instead
//
// While the handler runs, the other termination signals, the stop signals and SIGCONT wait, so
// that a second signal does not cut the restore short and nothing stops or continues the process
// on its way out. A termination signal that was ignored when the program started (nohup, a
// background job of a shell without job control) stays ignored, but for the faults, which the
// kernel delivers for the program's own fault all the same. The handler does only what the
// actions do, each async-signal-safe, and allocates nothing.
#pragma once

#include <csignal>
#include <vector>

// The termination signals, each once: the standard ones, then SIGRTMIN to SIGRTMAX where the
// system has real-time signals.
[[nodiscard]] std::vector<int> TerminationSignals();
// The same as a set, for blocking them all at once.
[[nodiscard]] sigset_t TerminationSignalSet() noexcept;
