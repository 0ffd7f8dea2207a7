// The termination events on Windows, in one room, the counterpart of the POSIX termination
// signals: the console-control events that end the process, and a crash. Windows calls the
// control handler on a thread of its own, created for the event, while the program's thread runs
// on. The entry installs the handlers (system/TerminationHandlers.h); TerminationDeferral.h beside
// them holds them off while the data files change names.
//
//   CTRL_C_EVENT CTRL_BREAK_EVENT     while the form runs: nothing (the prompts ignore the break
//                                     key); without the form: the entry's actions, then the end
//                                     with 255
//   CTRL_CLOSE_EVENT                  the entry's actions, then the end with 255: the window was
//   CTRL_LOGOFF_EVENT                 closed, the user logs off or the system shuts down, and no
//   CTRL_SHUTDOWN_EVENT               data file may be written after that
//
// A handler that is to end the run waits while the data files are being put in place as one
// commit (which defers ending), then ends the process itself, so that no commit begins once it
// has; a second event that comes meanwhile waits for that end.
//
// A crash (an exception of the processor or the system that nothing handles, the counterpart of
// SIGSEGV and its kin) runs the entry's actions too, then goes on to the system's own end of the
// process, which reports it.
#pragma once

#include <windows.h>

// For the console while the form runs, whose prompts ignore the break key: from now on Ctrl-C
// and Ctrl-Break end nothing.
void IgnoreInterruptEvents() noexcept;

// For a read of the console that ended early (a console read cut short by Ctrl-C, which Windows
// ends before the handler runs): waits at most `milliseconds` for a termination handler to have
// begun. True when one has; the process is then about to end.
[[nodiscard]] bool AwaitTerminationEvent(DWORD milliseconds) noexcept;
