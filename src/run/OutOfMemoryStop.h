// What the run does when memory runs out. An allocation that fails anywhere ends the run there
// and then, as a stop of its own: the console restored, the data files not yet in place
// removed, standard input's settings restored, one sentence on standard error, and status 8,
// the code the runtime error table gives "not enough memory". It is done where the allocation
// fails, not by an exception, which needs memory of its own to be thrown and which a noexcept
// function would turn into an abort.
#pragma once

// Makes the stop the answer to every allocation that operator new cannot make. The first thing
// the program does: nothing of its own allocates before.
void InstallOutOfMemoryStop() noexcept;

// The stop itself. Allocates nothing.
[[noreturn]] void StopForLackOfMemory() noexcept;
