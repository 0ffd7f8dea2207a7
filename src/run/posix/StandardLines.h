// The plain dialogue's lines on standard input and output. These are the terminal itself when
// the user runs the program in a terminal, in an editor's shell buffer or under a screen reader,
// and they can as well be a pipe or a file, so a script can answer the dialogue too. Standard
// input that is a terminal is read in canonical mode (CanonicalInputScope).
//
// A line ends at LF; a CR right before it belongs to the line end, as in a file written with
// CR LF. A last line without a line end still counts. When the input is not a terminal nothing
// echoes the Enter that ends an answer, so the line end is written here instead, and the output
// stays one line per prompt.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "form/PlainDialogue.h"
#include "run/RunPort.h"
#include "run/posix/CanonicalInput.h"

class StandardLines : public form::LineChannel {
 public:
  // Bytes read at a time, and the most kept of a line still without its end: the rest of such a
  // line is dropped, so that endless input without a line end takes no endless memory. Every
  // answer the dialogue can accept is far shorter, and a line this long is refused whatever it
  // is cut to.
  static constexpr std::size_t kMaxLineBytes = 4096;

  StandardLines(int input, int output) noexcept;

  // Throws StreamFailure.
  void Write(std::string_view bytes) override;
  // Throws StreamFailure.
  std::optional<std::string> ReadLine() override;

 private:
  // Adds what was read to pending_, cutting an overlong last line.
  void Take(std::string_view bytes);

  int input_;
  int output_;
  CanonicalInputScope canonical_;
  std::string pending_;    // read but not yet handed out
  bool dropping_ = false;  // the rest of an overlong line is being dropped
  bool ended_ = false;
};
