// The console's settings the form runs under, and the record of how to restore them: the
// input and output modes, the cursor's size and visibility, the two code pages and the text
// attributes the console had. On Windows the console is shared with the shell that started the
// program and with whatever runs in it afterwards, so everything changed is restored, on every
// way out: the normal end, the fatal stop, an exception nothing caught, a console-control event.
//
// The form's input mode has processed input, line input and echo off: every key arrives as a
// key event, Ctrl-C among them, and nothing is echoed but what the form draws. Window events
// are on (a resize repaints), mouse events and virtual-terminal input off (keys come as key
// events, not as escape sequences). The output mode keeps processed output on, so that the bell
// written to the console sounds instead of showing a glyph.
//
// The record is saved before anything is changed, and a flag says whether it must be given
// back; the flag is taken atomically, so the main thread and a control handler's thread never
// restore it twice. The record keeps console handles of its own for the whole process, so a
// handler never meets a handle the port has closed.
#pragma once

#include <windows.h>

// The form's modes from those the console had.
[[nodiscard]] DWORD FormInputMode(DWORD original) noexcept;
[[nodiscard]] DWORD FormOutputMode(DWORD original) noexcept;

// Saves the console's settings (the first time) and sets the form's; the cursor is shown.
// Throws TerminalUnavailable when the console's modes cannot be read or set.
void EnterFormMode(HANDLE input, HANDLE output);

// Restores every saved setting. Does nothing when nothing was changed, so it is safe to call
// twice and from any thread. Never moves the cursor and draws nothing.
void LeaveFormMode() noexcept;

// The text attributes the console had when the form's mode was entered (07 before that).
[[nodiscard]] WORD StartAttributes() noexcept;
