// Whose a file is on Windows: its owner SID against the user of the process's token. Windows has
// no sticky directories, but a directory whose rights let several users add files lets any of
// them plant a file under one of the program's names, so the file layer asks the same question
// as on POSIX.
#pragma once

#include <windows.h>

#include <string>

// True when the file or link named `path` (not followed) is owned by the process's user.
[[nodiscard]] bool OwnedByProcessUser(const std::wstring& path);
// The same for a file open as `file`.
[[nodiscard]] bool HandleOwnedByProcessUser(HANDLE file);
// The account that owns the file or link named `path` (not followed), as "DOMAIN\user", or its
// SID ("S-1-5-21-...") where no account of that SID is known. False, with the error as the last
// error, where the owner cannot be read.
[[nodiscard]] bool OwnerNameOf(const std::wstring& path, std::string& owner);
