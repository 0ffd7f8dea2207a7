// Lines cut from reads however the reads split them: the line ends of both kinds, a last line
// without its end, and an endless line kept to its head.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "run/LineBuffer.h"

namespace {

// Feeds `reads` one after the other, then the end of the input, taking every line as soon as it
// is complete.
std::vector<std::string> LinesOf(const std::vector<std::string>& reads) {
  LineBuffer buffer;
  std::vector<std::string> lines;
  const auto takeAll = [&] {
    while (!buffer.NeedsInput()) {
      const std::optional<std::string> line = buffer.NextLine();
      if (!line) return;
      lines.push_back(*line);
    }
  };
  for (const std::string& read : reads) {
    buffer.Take(read);
    takeAll();
  }
  buffer.End();
  takeAll();
  EXPECT_EQ(buffer.NextLine(), std::nullopt) << "the end stays the end";
  return lines;
}

TEST(LineBuffer, CutsLinesWhereverTheReadsEnd) {
  const struct {
    std::vector<std::string> reads;
    std::vector<std::string> lines;
    const char* why;
  } cases[] = {
      {{"OHIO\n49\n"}, {"OHIO", "49"}, "two lines in one read"},
      {{"OHIO\r\n49\r\n"}, {"OHIO", "49"}, "CR LF, as a console in line mode and DOS files give"},
      {{"OH", "IO\n4", "9\n"}, {"OHIO", "49"}, "lines split across reads"},
      {{"OHIO\r", "\n"}, {"OHIO"}, "the CR in one read, its LF in the next"},
      {{"\n\n"}, {"", ""}, "empty lines are lines"},
      {{"OHIO\n6"}, {"OHIO", "6"}, "a last line without its end"},
      {{"A\rB\n"}, {"A\rB"}, "a CR inside a line stays: only one right before LF is the end"},
      {{}, {}, "no input at all"},
      {{""}, {}, "an empty read is no line"},
      {{"\xef\xbb\xbfOHIO\r\n49\r\n"}, {"OHIO", "49"}, "a byte-order mark, as Notepad writes"},
      {{"\xef", "\xbb",
        "\xbf"
        "OHIO\n"},
       {"OHIO"},
       "a byte-order mark split across reads"},
      {{"\xef\xbb\xbf\n49\n"}, {"", "49"}, "a byte-order mark before an empty line"},
      {{"OHIO\n\xef\xbb\xbf"
        "49\n"},
       {"OHIO",
        "\xef\xbb\xbf"
        "49"},
       "only at the start of the input"},
      {{"\xef\xbb\xbf\xef\xbb\xbfOHIO\n"}, {"\xef\xbb\xbfOHIO"}, "only one of them"},
  };
  for (const auto& [reads, lines, why] : cases) {
    SCOPED_TRACE(why);
    EXPECT_EQ(LinesOf(reads), lines);
  }
}

TEST(LineBuffer, NeedsInputOnlyWhileNoLineIsComplete) {
  LineBuffer buffer;
  EXPECT_TRUE(buffer.NeedsInput());
  buffer.Take("OHIO");
  EXPECT_TRUE(buffer.NeedsInput());
  EXPECT_EQ(buffer.NextLine(), std::nullopt) << "a line without its end is not given early";
  buffer.Take("\n49");
  EXPECT_FALSE(buffer.NeedsInput());
  EXPECT_EQ(buffer.NextLine(), "OHIO");
  EXPECT_TRUE(buffer.NeedsInput());
  buffer.End();
  EXPECT_FALSE(buffer.NeedsInput());
  EXPECT_EQ(buffer.NextLine(), "49");
  EXPECT_FALSE(buffer.NeedsInput()) << "after the end there is nothing to wait for";
}

TEST(LineBuffer, KeepsOnlyTheHeadOfAnEndlessLine) {
  const std::string head(LineBuffer::kMaxLineBytes, 'x');
  // In pieces, as a pipe delivers them, the line's end in the last one only.
  EXPECT_EQ(LinesOf({head, head, head + "tail\nOHIO\n"}), (std::vector<std::string>{head, "OHIO"}));
  EXPECT_EQ(LinesOf({"A\n" + head + "yy", "yy\nB"}), (std::vector<std::string>{"A", head, "B"}))
      << "the cut begins where the long line does";
}

}  // namespace
