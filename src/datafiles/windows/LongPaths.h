// The names the file port hands to Windows, whole and long-path proof. The directory may be
// deep: a folder whose own path is 250 characters long leaves no room under the classic 260
// character limit (MAX_PATH) for a data file's name, let alone a temporary's. Every name is
// therefore given as the absolute `\\?\` form of the name in the current directory, which the
// wide calls take up to 32767 characters long, with or without the manifest's long-path
// awareness and the system's setting for it.
#pragma once

#include <string>
#include <string_view>

// `name`, relative to the current directory, as an absolute `\\?\` path (`\\?\UNC\...` on a
// share). A name Windows cannot make whole is given as it is, for the call to refuse.
[[nodiscard]] std::wstring PathHere(std::string_view name);

// The `\\?\` form of an absolute path as GetFullPathNameW gives it.
[[nodiscard]] std::wstring LongPathOf(std::wstring full);
