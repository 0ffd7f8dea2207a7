// The plain dialogue's lines on standard input and output on Windows. They are the console when
// the user runs the program in a console window, read in the console's own line mode
// (ConsoleLineModeScope), and they can as well be a pipe or a file, so a script can answer the
// dialogue too; the LineBuffer cuts what is read into lines. When the input is not a console
// nothing echoes the Enter that ends an answer, so the line end is written here instead.
//
// Bytes go both ways as they are, in the console's code page where it is the console: nothing
// adds or drops a CR.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "form/PlainDialogue.h"
#include "run/LineBuffer.h"
#include "run/RunPort.h"
#include "run/windows/ConsoleLineMode.h"

class WindowsStandardLines : public form::LineChannel {
 public:
  WindowsStandardLines(HANDLE input, HANDLE output) noexcept;

  // Throws StreamFailure.
  void Write(std::string_view bytes) override;
  // Throws StreamFailure.
  std::optional<std::string> ReadLine() override;

 private:
  // Reads once into the buffer, or marks the end of the input.
  void ReadMore();

  HANDLE input_;
  HANDLE output_;
  ConsoleLineModeScope lineMode_;
  LineBuffer buffer_;
};
