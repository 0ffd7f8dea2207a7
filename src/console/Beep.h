// Beep: the way the program signals a refused answer, instead of touching the console's bell
// directly.
#pragma once

// Writes the bell character (code 7) through the console's ordinary output, like any other text:
// the bell sounds and the cursor does not move.
void Beep();
