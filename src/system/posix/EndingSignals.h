// The ending signals: every signal whose default action ends the process (signal(7)'s "Term" and
// "Core"), except SIGKILL, which nothing can catch, and SIGPIPE and SIGXFSZ, which the program
// ignores so that a closed pipe or a file-size limit shows as the failed write it is. The stop
// signals (SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU) and those ignored by default (SIGCHLD, SIGCONT,
// SIGURG, SIGWINCH) are none of them. Kept here, where the console and the file layer both reach
// it: the console answers these signals, the file layer holds them off while it must not be cut.
#pragma once

#include <csignal>
#include <vector>

// The ending signals, each once: the standard ones, then SIGRTMIN to SIGRTMAX.
[[nodiscard]] std::vector<int> EndingSignals();
// The same as a set, for blocking them all at once.
[[nodiscard]] sigset_t EndingSignalSet() noexcept;
