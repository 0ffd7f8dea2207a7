// The console procedures over the bound backend, and the one piece of state line input keeps
// between calls: the line entered last, which Ctrl-D and Ctrl-F bring back.
#include "console/Console.h"

#include <stdexcept>

#include "console/LineEditor.h"

namespace {

ConsoleBackend* gConsole = nullptr;
ShortText gLastLine;

ConsoleBackend& Bound() {
  if (gConsole == nullptr) throw std::logic_error("no console is bound");
  return *gConsole;
}

}  // namespace

void BindConsole(ConsoleBackend* backend) {
  gConsole = backend;
  gLastLine = ShortText();
  if (backend != nullptr) {
    backend->Screen().SetBellHandler([backend] { backend->RingBell(); });
  }
}

ConsoleBackend* BoundConsole() {
  return gConsole;
}

void SetAttribute(TextAttribute attribute) {
  Bound().Screen().SetAttribute(attribute);
}
TextAttribute CurrentAttribute() {
  return Bound().Screen().Attribute();
}
void ClearScreen() {
  Bound().Screen().ClearScreen();
}
void MoveCursor(int column, int row) {
  Bound().Screen().MoveCursor(column, row);
}
void WriteText(const ShortText& text) {
  Bound().Screen().WriteText(text.View());
}
void WriteLineEnd() {
  Bound().Screen().WriteLineEnd();
}

ShortText ReadLine() {
  ConsoleBackend& console = Bound();
  LineEditor editor(console.Screen(), gLastLine);
  while (!editor.Press(console.NextKey())) {
  }
  gLastLine = editor.Line();
  return editor.Line();
}
