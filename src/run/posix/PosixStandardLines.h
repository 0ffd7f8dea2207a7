// The plain dialogue's lines on standard input and output. These are the terminal itself when
// the user runs the program in a terminal, in an editor's shell buffer or under a screen reader,
// and they can as well be a pipe or a file, so a script can answer the dialogue too. Standard
// input that is a terminal is read in canonical mode (CanonicalInputScope); the LineBuffer cuts
// what is read into lines. When the input is not a terminal nothing echoes the Enter that ends
// an answer, so the line end is written here instead, and the output stays one line per prompt.
// Each line is handed on in UTF-8, turned from the locale's character set as the form's keys are
// (a byte the set does not define kept as an escaped byte, so that the answer is refused rather
// than stored without it), and what is written goes out in the locale's character set.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/posix/LocaleCharset.h"
#include "form/PlainDialogue.h"
#include "run/LineBuffer.h"
#include "run/RunPort.h"
#include "run/posix/CanonicalInput.h"

class PosixStandardLines : public form::LineChannel {
 public:
  // Bytes read at a time, and the most kept of a line still without its end.
  static constexpr std::size_t kMaxLineBytes = LineBuffer::kMaxLineBytes;

  PosixStandardLines(int input, int output);

  // Throws StreamFailure.
  void Write(std::string_view bytes) override;
  // Throws StreamFailure.
  std::optional<std::string> ReadLine() override;

 private:
  int input_;
  int output_;
  CanonicalInputScope canonical_;
  LineBuffer buffer_;
  LocaleCharset charset_;
};
