// The run's closing on the bound console: the screen cleared in light grey on black with the
// cursor at the top left, and shown, so that giving the terminal back leaves exactly that.
#pragma once

void RestoreScreen();
