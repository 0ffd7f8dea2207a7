// Whose a terminal is: job control lets only the foreground process group of a terminal change
// it. A run in the background must leave the terminal as the job in the foreground has it, even
// what it changed itself earlier, so the terminal layer and the plain dialogue's input ask here
// before they change or restore a terminal's settings.
#pragma once

// True when the process may change terminal `fd` without taking it from another job: its process
// group is the terminal's foreground, or the terminal is not its controlling terminal, which job
// control does not reach. False also for a terminal that has hung up. Async-signal-safe; errno
// is kept.
[[nodiscard]] bool OwnsTerminal(int fd) noexcept;
