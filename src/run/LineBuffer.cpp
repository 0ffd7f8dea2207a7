// Cutting lines from what was read.
#include "run/LineBuffer.h"

#include <utility>

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

void LineBuffer::Take(std::string_view bytes) {
  if (dropping_) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) return;
    dropping_ = false;
    // The LF itself is kept, so the cut line still waiting in pending_ gets its end.
    bytes.remove_prefix(end);
  }
  pending_.append(bytes);
  // Only the unfinished tail is measured: a longer line whose LF has already arrived stays whole.
  const std::size_t lastEnd = pending_.rfind('\n');
  const std::size_t lastStart = lastEnd == std::string::npos ? 0 : lastEnd + 1;
  if (pending_.size() - lastStart > kMaxLineBytes) {
    pending_.resize(lastStart + kMaxLineBytes);
    dropping_ = true;
  }
}

bool LineBuffer::NeedsInput() const {
  return !ended_ && pending_.find('\n') == std::string::npos;
}

std::optional<std::string> LineBuffer::NextLine() {
  std::string line;
  if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
    line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
  } else if (ended_ && !pending_.empty()) {
    line = std::move(pending_);
    pending_.clear();
  } else {
    return std::nullopt;
  }
  // Runs for a last line without LF too, so a lone trailing CR is dropped there as well.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // The first line clears first_ whether or not it has a mark, so later lines keep theirs.
  if (std::exchange(first_, false) && line.starts_with(kUtf8ByteOrderMark)) {
    line.erase(0, kUtf8ByteOrderMark.size());
  }
  return line;
}
