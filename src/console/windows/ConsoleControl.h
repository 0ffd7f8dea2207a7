// The console-control events a Windows console program must answer, the counterpart of the
// POSIX signals. Windows calls the handler on a thread of its own, created for the event, while
// the program's thread runs on.
//
//   CTRL_C_EVENT CTRL_BREAK_EVENT     while the form runs: nothing (the prompts ignore the break
//                                     key); without the form: restore, clean up, end with 255
//   CTRL_CLOSE_EVENT                  restore, clean up, end with 255: the window was closed,
//   CTRL_LOGOFF_EVENT                 the user logs off or the system shuts down, and no data
//   CTRL_SHUTDOWN_EVENT               file may be written after that
//
// An ending handler waits while the data files are being put in place as one commit (which
// defers ending), then ends the process itself, so that no commit begins once it has; a
// second event that comes meanwhile waits for that end.
//
// A crash (an exception of the processor or the system that nothing handles, the counterpart of
// SIGSEGV and its kin) restores the console and cleans up too, then goes on to the system's
// own end of the process, which reports it.
#pragma once

#include <windows.h>

#include "console/ConsolePort.h"

// Installs the handler and the crash filter (once) and sets what they do: `form` says whether the
// form runs, which ignores Ctrl-C and Ctrl-Break. Calling it again replaces `cleanup` and `form`.
// Throws TerminalUnavailable when the handler cannot be installed.
void InstallConsoleControl(EndingCleanup cleanup, bool form);

// For a read of the console that ended early (a console read cut short by Ctrl-C, which Windows
// ends before the handler runs): waits at most `milliseconds` for an ending handler to have begun.
// True when one has; the process is then about to end.
[[nodiscard]] bool AwaitEndingEvent(DWORD milliseconds) noexcept;
