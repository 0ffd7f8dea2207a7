// LineBuffer: the plain dialogue's input cut into lines, whatever the bytes came through (a
// terminal or console in its line mode, a pipe, a file) and however the reads split them. Each
// platform's standard lines feed it what they read and take whole lines from it.
//
// A line ends at LF; a CR right before it belongs to the line end, as in a file written with
// CR LF. A last line without a line end still counts once the input has ended. Of a line still
// without its end at most kMaxLineBytes are kept and the rest is dropped, so that endless input
// without a line end takes no endless memory; every answer the dialogue can accept is far
// shorter, and a line this long is refused whatever it is cut to. A UTF-8 byte-order mark at the
// start of the input (Notepad writes one) is no part of the first line and is dropped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class LineBuffer {
 public:
  static constexpr std::size_t kMaxLineBytes = 4096;

  // Adds bytes read, cutting an overlong last line.
  void Take(std::string_view bytes);
  // The input has ended: what is left becomes the last line.
  void End() { ended_ = true; }

  // The next whole line without its line end; nothing while no line is complete yet, and
  // nothing for ever once the input has ended and every line was taken.
  [[nodiscard]] std::optional<std::string> NextLine();
  // True when NextLine will give nothing more without more input: nothing is complete and the
  // input has not ended.
  [[nodiscard]] bool NeedsInput() const;

 private:
  std::string pending_;    // taken but not yet handed out
  bool dropping_ = false;  // the rest of an overlong line is being dropped
  bool ended_ = false;
  bool first_ = true;  // the next line is the input's first
};
