// The handlers of what ends the process from outside the run's own course: on POSIX the
// termination signals (SIGTERM, SIGINT, SIGHUP, SIGQUIT, the program's own faults and every other
// signal whose default is to end the process), on Windows the console's control events (Ctrl-C, a
// closed window, a logoff or shutdown) and a crash. The entry installs them, once, before anything
// is changed that an end would have to undo, with the list of what an end undoes; each platform
// realises them in its room of the system floor (system/posix/TerminationSignals.cpp,
// system/windows/TerminationEvents.cpp), beside the deferral that holds them off while the data
// files change names (TerminationDeferral.h in the same folder).
#pragma once

#include <optional>
#include <span>
#include <string>

// One thing an end undoes (the console restored, the files not yet in place removed, ...).
// It runs inside a signal handler, or on the control handler's thread while the run's thread is
// anywhere: async-signal-safe, allocating nothing, and harmless where the run changed nothing.
using TerminationAction = void (*)() noexcept;

// Installs the handlers: each runs `actions` in order, then ends the process as the event calls
// for (on POSIX by the same signal, so that the parent sees it; on Windows with status 255).
// `actions` is kept, not copied: a table that lives as long as the process. Nothing, or the
// system's words for why the handlers cannot be put in place.
[[nodiscard]] std::optional<std::string> InstallTerminationHandlers(
    std::span<const TerminationAction> actions);
