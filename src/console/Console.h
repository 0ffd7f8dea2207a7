// The console the program runs on: a screen model, a source of keys and a bell, bound once per
// run. The procedures below are what the rest of the program calls; they act on the bound
// PortableConsole, so the form runs unchanged over the platform's own console port and over a
// scripted port in tests.
#pragma once

#include "console/Key.h"
#include "console/TextAttribute.h"
#include "text/ShortText.h"

class PortableConsole;

// Binds the console every procedure below acts on (nullptr unbinds) and forgets the line
// entered last.
void BindConsole(PortableConsole* console);
[[nodiscard]] PortableConsole* BoundConsole();

void SetAttribute(TextAttribute attribute);
[[nodiscard]] TextAttribute CurrentAttribute();
void ClearScreen();
void MoveCursor(int column, int row);
// Characters at the cursor, as ScreenModel::WriteText places them; each code 7 among them rings
// the console's bell, in order with the text around it.
void WriteText(const ShortText& text);
void WriteLineEnd();
// One typed line, echoed in the current attribute; the line end is not part of it.
ShortText ReadLine();
