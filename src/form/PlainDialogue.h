// The setup as a plain dialogue, for screen readers and for terminals that cannot address the
// cursor: the form's questions and its confirmation, asked one line after the other with
// the form's prompts and judged by the form's rules. A refused answer rings the bell and says in
// one line that it was not taken, what was wrong with it and what to type (PlainRefusals.h);
// before the confirmation the accepted answers are repeated, each under a short name. It
// writes no cursor movement, no colour and no other escape sequence: only the prompts, those
// lines and the bell.
//
// The lines come and go through a LineChannel, so the dialogue runs on standard input and
// output in the program and on scripted lines in tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace form {

class LineChannel {
 public:
  LineChannel() = default;
  LineChannel(const LineChannel&) = delete;
  LineChannel& operator=(const LineChannel&) = delete;
  virtual ~LineChannel() = default;

  // Writes `bytes` as they are; a prompt is written without a line end.
  virtual void Write(std::string_view bytes) = 0;
  // The next line, without its line end; nothing once the input has ended.
  virtual std::optional<std::string> ReadLine() = 0;
};

}  // namespace form

// Asks on `lines` until the answers are confirmed, then writes "CREATING FILES.." and creates the
// data files from gLotterySettings. True after they are written; false when the input ends
// before a confirmation, with nothing written to any file. A file failure leaves it as a
// FileFailure.
[[nodiscard]] bool RunPlainDialogue(form::LineChannel& lines);
