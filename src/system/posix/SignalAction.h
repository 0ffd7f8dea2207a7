// Setting a signal's action, as the termination handlers and the terminal's own signals both do:
// one sigaction() with SA_RESTART, so that a signal answered by a handler never cuts a system call
// short that the run did not ask to be cut. Async-signal-safe, for the handlers that set an action
// again while they run.
#pragma once

#include <csignal>

// `handler` (or SIG_DFL, SIG_IGN) for `signal`, with `blocked` deferred while it runs (besides
// the signal itself), or nothing more.
inline void SetSignalAction(int signal, void (*handler)(int),
                            const sigset_t* blocked = nullptr) noexcept {
  struct sigaction action {};
  action.sa_handler = handler;
  if (blocked != nullptr) {
    action.sa_mask = *blocked;
  } else {
    sigemptyset(&action.sa_mask);
  }
  action.sa_flags = SA_RESTART;
  (void)::sigaction(signal, &action, nullptr);
}

// Whether `signal` is ignored now; before the program has set it, whether it was ignored when the
// program started (nohup, a background job of a shell without job control).
[[nodiscard]] inline bool SignalIgnored(int signal) noexcept {
  struct sigaction current {};
  return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}
