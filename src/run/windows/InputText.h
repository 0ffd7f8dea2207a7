// The plain dialogue's input on Windows turned into the UTF-8 the dialogue judges.
//
// From the console it is read as UTF-16 (ReadConsoleW), whatever the console's code pages are;
// Utf16Stream turns it into UTF-8 however the reads split it.
//
// From a pipe or a file (an answer file) it is taken in the encodings Windows tools write, the
// first bytes deciding: a UTF-16 byte-order mark (FF FE, PowerShell 5.1's `>` and Notepad's
// "Unicode"; FE FF, its big-endian form) makes it UTF-16; a UTF-8 mark (EF BB BF) makes it
// UTF-8; UTF-16 without a mark is known by its zero bytes, for a text's first character is
// never NUL and a Latin letter's upper byte is (a letter then a zero: little-endian; a zero then
// a letter: big-endian). A mark is never part of an answer.
//
// Without a mark each line is taken as UTF-8 when it is valid UTF-8. Otherwise it is in a code
// page, and two are in use for text files: the console's (the OEM code page, 437 or 850, which
// cmd's `echo` writes) and the ANSI one (1252 and its kin, Notepad's "ANSI" and PowerShell's
// `Set-Content`). They give most bytes above 127 different letters: 0xFC is `ü` in 1252 and
// `ⁿ` in 437. A line that both read as text, but as different text, cannot be told, and is
// refused with both readings rather than stored with a letter the user did not write; a line
// that only one of them reads as text (the other has a control character or no character there)
// is taken in that one.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

// UTF-16 code units in, UTF-8 out; a surrogate pair split between two reads is joined.
class Utf16Stream {
 public:
  [[nodiscard]] std::string Take(std::wstring_view units);
  // What is left at the end of the input (a lone surrogate, as U+FFFD).
  [[nodiscard]] std::string Finish();

 private:
  std::wstring pending_;
};

// A code page a line without a mark may be in, and what it is to the user.
struct InputCodePage {
  UINT number = 0;
  const char* name = "";  // "the ANSI code page", "the console's code page", ...
};

// How a line that is not UTF-8 reads in a code page, in UTF-8.
struct CodePageReading {
  InputCodePage codePage;
  std::string text;
};

// A line without a mark that is not UTF-8 and whose letters cannot be told: the code pages read
// it as different texts, or none reads it as text at all (`readings` is then empty).
struct UnclearLine {
  std::vector<CodePageReading> readings;
  std::vector<InputCodePage> tried;
};

class RedirectedInput {
 public:
  // The code pages a line that is not UTF-8 may be in: the ANSI one and the console's (or the
  // OEM one). A UTF-8 one among them is left out, for such a line is not UTF-8.
  RedirectedInput(InputCodePage ansi, InputCodePage console) noexcept
      : ansi_(ansi), console_(console) {}

  // Bytes as read, in UTF-8 where the encoding is known to be Unicode, else as they are (for
  // Line to judge once they are cut into lines).
  [[nodiscard]] std::string Take(std::string_view bytes);
  // What is held back at the end of the input.
  [[nodiscard]] std::string Finish();
  // A whole line cut from what Take gave, in UTF-8; or why its letters cannot be told.
  [[nodiscard]] std::variant<std::string, UnclearLine> Line(std::string line) const;

 private:
  enum class Encoding { kUndecided, kUtf16Little, kUtf16Big, kUtf8, kUnmarked };

  [[nodiscard]] std::string FromUtf16(std::string_view bytes);

  InputCodePage ansi_;
  InputCodePage console_;
  Encoding encoding_ = Encoding::kUndecided;
  std::string held_;  // the first bytes while they may still be a mark; an odd byte of UTF-16
  Utf16Stream utf16_;
};

// The code pages for input that carries no mark and is not UTF-8: the ANSI code page, and the
// console's input code page (the system's OEM one where there is no console, or where the
// console's is UTF-8).
[[nodiscard]] InputCodePage AnsiCodePage() noexcept;
[[nodiscard]] InputCodePage ConsoleInputCodePage() noexcept;

// The one line that says why `line`, the `number`th of standard input, was not taken, and what
// to do: save the answers as UTF-8.
[[nodiscard]] std::string UnclearLineMessage(const UnclearLine& line, std::size_t number);
