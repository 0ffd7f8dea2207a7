// Deferring the console-control events that end the process while the data files change
// names, the Windows counterpart of blocking the ending signals. A control handler runs on a
// thread of its own, so the deferral is a lock: the run's thread holds it for the length of a
// commit, and a handler that is to end the run takes it first, so it waits until the set is
// whole. The program's own faults are not deferred. Kept here, where the console and the file
// layer both reach it: the console's handler waits on it, the file layer holds it.
#pragma once

// For the run's thread. The calls nest: only the outermost pair locks and unlocks.
void DeferEndingEvents() noexcept;
void AllowEndingEvents() noexcept;

// For a handler about to end the run: waits while a commit defers ending, then holds it for
// good, so that no commit begins before the process ends.
void AwaitEndingAllowed() noexcept;
