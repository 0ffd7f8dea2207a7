// The plain dialogue's lines on standard input and output on Windows. They are the console when
// the user runs the program in a console window, read in the console's own line mode
// (ConsoleLineModeScope), and they can as well be a pipe or a file, so a script can answer the
// dialogue too; the LineBuffer cuts what is read into lines. When the input is not a console
// nothing echoes the Enter that ends an answer, so the line end is written here instead.
//
// The dialogue's text is UTF-8. The console is read as UTF-16 and written as UTF-16, so that
// what is typed is what is judged and is shown back as typed in any of the console's code
// pages; a pipe or a file is read in the encodings InputText.h names and written as UTF-8.
// Nothing adds or drops a CR.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "form/PlainDialogue.h"
#include "run/LineBuffer.h"
#include "run/RunPort.h"
#include "run/windows/ConsoleLineMode.h"
#include "run/windows/InputText.h"

class WindowsStandardLines : public form::LineChannel {
 public:
  WindowsStandardLines(HANDLE input, HANDLE output) noexcept;

  // Throws StreamFailure.
  void Write(std::string_view bytes) override;
  // Throws StreamFailure, also for a line of an answer file whose letters cannot be told
  // (InputText.h).
  std::optional<std::string> ReadLine() override;

 private:
  // Reads once into the buffer, or marks the end of the input.
  void ReadMore();
  // One read of the console, as UTF-8 into `text`: false, with the error, when it failed.
  bool ReadConsole(std::string& text, DWORD& error);
  // One read of a pipe or a file, in UTF-8 or as it is (RedirectedInput).
  bool ReadRedirected(std::string& text, DWORD& error);

  HANDLE input_;
  HANDLE output_;
  ConsoleLineModeScope lineMode_;
  LineBuffer buffer_;
  Utf16Stream console_;
  RedirectedInput redirected_;
  std::size_t lines_ = 0;  // read so far
};
