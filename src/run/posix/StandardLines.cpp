// Reading lines with read() into a buffer and writing with the write-all loop.
#include "run/posix/StandardLines.h"

#include <unistd.h>

#include <cerrno>

#include "text/posix/RetryInterrupted.h"
#include "text/posix/SystemMessage.h"
#include "text/posix/WriteFully.h"

// Serves lines from pending_ first and calls read() only when no LF is held there. Each chunk goes
// through Take, which appends it and bounds the unfinished last line. Bytes past a returned line
// wait for the next call, and ended_ keeps a finished input from being read again.
StandardLines::StandardLines(int input, int output) noexcept
    : input_(input), output_(output), canonical_(input) {}

void StandardLines::Write(std::string_view bytes) {
  if (const int error = WriteFully(output_, bytes); error != 0) {
    throw StreamFailure(WithSystemReason("cannot write to standard output", error));
  }
}

void StandardLines::Take(std::string_view bytes) {
  if (dropping_) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) return;
    dropping_ = false;
    // The LF stays, for it ends the cut line still in pending_: of "xy\nno", "\nno" is appended.
    bytes.remove_prefix(end);
  }
  pending_.append(bytes);
  const std::size_t lastEnd = pending_.rfind('\n');
  const std::size_t lastStart = lastEnd == std::string::npos ? 0 : lastEnd + 1;
  // Only the part after the last LF is measured: 4096 bytes held plus 100 without an LF are cut
  // back to 4096.
  if (pending_.size() - lastStart > kMaxLineBytes) {
    pending_.resize(lastStart + kMaxLineBytes);
    dropping_ = true;
  }
}

std::optional<std::string> StandardLines::ReadLine() {
  std::string line;
  for (;;) {
    if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
      line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      break;
    }
    if (ended_) {
      // Input that ends in LF leaves nothing here, so no extra empty line is returned.
      if (pending_.empty()) return std::nullopt;
      line = std::move(pending_);
      pending_.clear();
      break;
    }
    char buffer[kMaxLineBytes];
    const ssize_t got = RetryInterrupted([&] { return ::read(input_, buffer, sizeof buffer); });
    if (got < 0) throw StreamFailure(WithSystemReason("cannot read standard input", errno));
    if (got == 0) {
      ended_ = true;
      continue;
    }
    Take(std::string_view(buffer, static_cast<std::size_t>(got)));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!canonical_.Terminal()) Write("\n");
  return line;
}
