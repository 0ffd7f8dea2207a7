// The screen model's cells as the Windows console holds them: a UTF-16 character and the
// console's attribute word, for WriteConsoleOutputW, and a typed UTF-16 character back to the
// byte the program stores.
//
// The PC attribute byte is the console's own format for its low seven bits (foreground bits 0-3,
// background bits 4-6, in the same colour order); bit 7, blink on the PC, is background
// intensity in the console, so it is dropped.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "console/ScreenModel.h"
#include "console/TextAttribute.h"

[[nodiscard]] WORD ConsoleAttribute(TextAttribute attribute);
// The UTF-16 unit of the character the PC shows for the byte `character` (every one lies in the
// Basic Multilingual Plane).
[[nodiscard]] WCHAR ConsoleCharacter(std::uint8_t character);
[[nodiscard]] CHAR_INFO ConsoleCell(const Cell& cell);
// The byte of a typed UTF-16 unit, or nothing when the PC has no such character (control
// characters and surrogate halves included).
[[nodiscard]] std::optional<std::uint8_t> Cp437ByteOf(WCHAR character);
