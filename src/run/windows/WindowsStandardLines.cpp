// Reading lines with ReadFile into a buffer and writing with the write-all loop.
#include "run/windows/WindowsStandardLines.h"

#include "console/windows/ConsoleControl.h"
#include "system/windows/SystemMessage.h"
#include "system/windows/WriteFully.h"

namespace {

// How long a console read that Ctrl-C cut short waits for the control handler, which Windows
// starts on a thread of its own a moment later, to end the run.
constexpr DWORD kControlHandlerWaitMs = 250;

}  // namespace

WindowsStandardLines::WindowsStandardLines(HANDLE input, HANDLE output) noexcept
    : input_(input), output_(output), lineMode_(input) {}

void WindowsStandardLines::Write(std::string_view bytes) {
  if (const DWORD error = WriteFully(output_, bytes); error != ERROR_SUCCESS) {
    throw StreamFailure(WithSystemReason("cannot write to standard output", error));
  }
}

void WindowsStandardLines::ReadMore() {
  char buffer[LineBuffer::kMaxLineBytes];
  DWORD got = 0;
  const bool done = ::ReadFile(input_, buffer, sizeof buffer, &got, nullptr) != FALSE;
  const DWORD error = done ? ERROR_SUCCESS : ::GetLastError();
  if (done && got != 0) {
    buffer_.Take(std::string_view(buffer, got));
    return;
  }
  // A pipe whose writer has gone is the end of its input.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
    buffer_.End();
    return;
  }
  const bool cutShort = error == ERROR_OPERATION_ABORTED && lineMode_.Console();
  if (!done && !cutShort) {
    throw StreamFailure(WithSystemReason("cannot read standard input", error));
  }
  // A console read gives nothing for Ctrl-Z at the start of a line, the end of the input, and
  // for Ctrl-C, which the control handler answers a moment later, on a thread of its own, by
  // ending the run: it is given that moment.
  if (lineMode_.Console() && AwaitEndingEvent(kControlHandlerWaitMs)) {
    for (;;) ::Sleep(INFINITE);
  }
  if (!cutShort) buffer_.End();
}

std::optional<std::string> WindowsStandardLines::ReadLine() {
  while (buffer_.NeedsInput()) ReadMore();
  std::optional<std::string> line = buffer_.NextLine();
  if (line && !lineMode_.Console()) Write("\n");
  return line;
}
