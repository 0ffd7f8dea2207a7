// Deferring the console-control events that end the process while the data files change
// names, the Windows twin of system/posix/TerminationDeferral.h. A control handler runs on a thread
// of its own, so the deferral is a lock: the run's thread holds it for the length of a commit, and
// a handler that is to end the run (TerminationEvents.h) takes it first, so it waits until the set
// is whole. The program's own faults are not deferred. Kept beside the handlers in the system
// floor: the file layer holds it, the handlers wait on it.
#pragma once

// For the run's thread. The calls nest: only the outermost pair locks and unlocks.
void DeferTerminationEvents() noexcept;
void AllowTerminationEvents() noexcept;

// For a handler about to end the run: waits while a commit defers ending, then holds it for
// good, so that no commit begins before the process ends.
void AwaitTerminationAllowed() noexcept;
