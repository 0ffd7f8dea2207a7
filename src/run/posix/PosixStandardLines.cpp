// Reading lines with read() into a buffer and writing with the write-all loop.
#include "run/posix/PosixStandardLines.h"

#include <unistd.h>

#include <cerrno>

#include "system/posix/RetryInterrupted.h"
#include "system/posix/SystemMessage.h"
#include "system/posix/WriteFully.h"

// Input runs from read() into buffer_, which cuts it into lines, and each line is decoded only
// once it is whole; output is encoded first and then written in full.
PosixStandardLines::PosixStandardLines(int input, int output)
    : input_(input),
      output_(output),
      canonical_(input),
      charset_(LocaleCharset::FromEnvironment()) {}

void PosixStandardLines::Write(std::string_view bytes) {
  if (const int error = WriteFully(output_, charset_.Encoded(bytes)); error != 0) {
    throw StreamFailure(WithSystemReason("cannot write to standard output", error));
  }
}

std::optional<std::string> PosixStandardLines::ReadLine() {
  // One read can bring several lines, so input_ is read only while buffer_ reports that it needs
  // more.
  while (buffer_.NeedsInput()) {
    char buffer[kMaxLineBytes];
    const ssize_t got = RetryInterrupted([&] { return ::read(input_, buffer, sizeof buffer); });
    if (got < 0) throw StreamFailure(WithSystemReason("cannot read standard input", errno));
    if (got == 0) {
      buffer_.End();
    } else {
      buffer_.Take(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
  }
  std::optional<std::string> line = buffer_.NextLine();
  if (!line) return line;
  // The end of input has already returned above, so this line end follows only a line that was
  // read.
  if (!canonical_.Terminal()) Write("\n");
  return charset_.Decoded(*line);
}
