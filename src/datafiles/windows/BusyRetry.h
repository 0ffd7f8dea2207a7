// Programs that hold a file for a moment: on Windows an antivirus scanner, the search indexer or
// a sync client (OneDrive) opens a file briefly right after it is written, and while it does a
// rename, a removal or an open without sharing is refused with a sharing violation or access
// denied. Such a refusal is tried again for a short, bounded time in growing steps (as
// version-control tools on Windows do) before it counts; a file another program keeps open is
// still refused after that, with the error it gave.
#pragma once

#include <windows.h>

#include <functional>

// The pauses between the tries, about one second in all.
inline constexpr DWORD kBusyRetryStepsMs[] = {10, 20, 40, 80, 160, 320, 370};

// True for the errors a moment's hold on a file gives.
[[nodiscard]] bool HeldForAMoment(DWORD error) noexcept;

// Calls `attempt` until it succeeds, fails with an error HeldForAMoment does not cover, or the
// steps are used up; `pause` sleeps (Sleep, or a test's record of the pauses). The last result
// is returned with its GetLastError intact.
BOOL RetryWhileBusy(const std::function<BOOL()>& attempt,
                    const std::function<void(DWORD)>& pause = ::Sleep);
