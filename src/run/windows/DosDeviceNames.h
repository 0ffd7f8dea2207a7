// The names Windows keeps for DOS devices in every folder: CON, PRN, AUX, NUL, COM1 to COM9 and
// LPT1 to LPT9 (with COM¹ COM² COM³ LPT¹ LPT² LPT³, which Windows counts among them), and the
// console's own CONIN$ and CONOUT$. A path whose last part is one of them names the device
// whatever folder it stands in, in any case, with an extension or not ("C:\LOTTO\nul.txt" is
// NUL), with blanks or dots at the end, or with a colon ("COM1:"); so "-C NUL" names no folder.
#pragma once

#include <string_view>

// True when the last part of `path` (UTF-16, as Windows takes it) is a DOS device's name.
[[nodiscard]] bool IsDosDeviceName(std::wstring_view path) noexcept;
