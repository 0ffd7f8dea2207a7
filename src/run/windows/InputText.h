// The plain dialogue's input on Windows turned into the UTF-8 the dialogue judges.
//
// From the console it is read as UTF-16 (ReadConsoleW), whatever the console's code pages are;
// Utf16Stream turns it into UTF-8 however the reads split it.
//
// From a pipe or a file (an answer file) it is taken in the encodings Windows tools write, the
// first bytes deciding: a UTF-16 byte-order mark (FF FE, PowerShell 5.1's `>` and Notepad's
// "Unicode"; FE FF, its big-endian form) makes it UTF-16; a UTF-8 mark (EF BB BF) makes it
// UTF-8; without a mark each line is taken as UTF-8 when it is valid UTF-8, and otherwise in the
// console's input code page (the OEM code page where there is no console), which is how cmd's
// `echo` and older tools write. A mark is never part of an answer.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// UTF-16 code units in, UTF-8 out; a surrogate pair split between two reads is joined.
class Utf16Stream {
 public:
  [[nodiscard]] std::string Take(std::wstring_view units);
  // What is left at the end of the input (a lone surrogate, as U+FFFD).
  [[nodiscard]] std::string Finish();

 private:
  std::wstring pending_;
};

class RedirectedInput {
 public:
  // `codePage`: the one a line that is not UTF-8 is read in.
  explicit RedirectedInput(UINT codePage) noexcept : codePage_(codePage) {}

  // Bytes as read, in UTF-8 where the encoding is known to be Unicode, else as they are (for
  // Line to judge once they are cut into lines).
  [[nodiscard]] std::string Take(std::string_view bytes);
  // What is held back at the end of the input.
  [[nodiscard]] std::string Finish();
  // A whole line cut from what Take gave, in UTF-8.
  [[nodiscard]] std::string Line(std::string line) const;

 private:
  enum class Encoding { kUndecided, kUtf16Little, kUtf16Big, kUtf8, kUnmarked };

  [[nodiscard]] std::string FromUtf16(std::string_view bytes);

  UINT codePage_;
  Encoding encoding_ = Encoding::kUndecided;
  std::string held_;  // the first bytes while they may still be a mark; an odd byte of UTF-16
  Utf16Stream utf16_;
};

// The code page for input that carries no mark and is not UTF-8.
[[nodiscard]] UINT UnmarkedInputCodePage() noexcept;
