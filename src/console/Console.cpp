// The console procedures over the bound console, and the one piece of state line input keeps
// between calls: the line entered last, which Ctrl-D and Ctrl-F bring back.
#include "console/Console.h"

#include <stdexcept>
#include <string_view>

#include "console/LineEditor.h"
#include "console/PortableConsole.h"
#include "console/ScreenModel.h"

namespace {

PortableConsole* gConsole = nullptr;
ShortText gLastLine;

PortableConsole& Bound() {
  if (gConsole == nullptr) throw std::logic_error("no console is bound");
  return *gConsole;
}

}  // namespace

void BindConsole(PortableConsole* console) {
  gConsole = console;
  gLastLine = ShortText();
}

PortableConsole* BoundConsole() {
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
  // Beep writes the bell as code 7 through this ordinary output, as all console text goes; here,
  // and only here, the code is taken out of the text and rung on the console, after what stands
  // before it and before what follows it.
  PortableConsole& console = Bound();
  std::string_view rest = text.View();
  for (std::size_t bell = rest.find(ScreenModel::kBellCode); bell != std::string_view::npos;
       bell = rest.find(ScreenModel::kBellCode)) {
    console.Screen().WriteText(rest.substr(0, bell));
    console.RingBell();
    rest.remove_prefix(bell + 1);
  }
  console.Screen().WriteText(rest);
}
void WriteLineEnd() {
  Bound().Screen().WriteLineEnd();
}

ShortText ReadLine() {
  PortableConsole& console = Bound();
  LineEditor editor(console.Screen(), gLastLine);
  while (!editor.Press(console.NextKey())) {
  }
  gLastLine = editor.Line();
  return editor.Line();
}
