// The run's closing on the bound console: the screen cleared in light grey on black with the
// cursor at the top left.
#pragma once

// Does more than clear: it shows the cleared screen too, so that giving the console back leaves
// exactly that. On the window the clear is in the console's own default colours: light grey on
// black was the PC console's own, and a terminal's own may be black on white.
void RestoreScreen();
