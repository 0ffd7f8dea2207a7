// Reading lines with ReadConsoleW or ReadFile into a buffer and writing them as ConsoleText says.
#include "run/windows/WindowsStandardLines.h"

#include <variant>

#include "run/windows/ConsoleText.h"
#include "system/windows/SystemMessage.h"
#include "system/windows/TerminationEvents.h"
#include "system/windows/WriteFully.h"

namespace {

// How long a console read that Ctrl-C cut short waits for the control handler, which Windows
// starts on a thread of its own a moment later, to end the run.
constexpr DWORD kControlHandlerWaitMs = 250;
// What the console's line mode gives for Ctrl-Z typed at the start of a line.
constexpr char kEndOfInput = '\x1A';

}  // namespace

WindowsStandardLines::WindowsStandardLines(HANDLE input, HANDLE output) noexcept
    : input_(input),
      output_(output),
      lineMode_(input),
      redirected_(AnsiCodePage(), ConsoleInputCodePage()) {}

void WindowsStandardLines::Write(std::string_view bytes) {
  if (const DWORD error = WriteText(output_, bytes); error != ERROR_SUCCESS) {
    throw StreamFailure(WithSystemReason("cannot write to standard output", error));
  }
}

bool WindowsStandardLines::ReadConsole(std::string& text, DWORD& error) {
  wchar_t units[LineBuffer::kMaxLineBytes / 4];
  DWORD got = 0;
  if (!::ReadConsoleW(input_, units, sizeof units / sizeof units[0], &got, nullptr)) {
    error = ::GetLastError();
    return false;
  }
  text = console_.Take(std::wstring_view(units, got));
  // Ctrl-Z at the start of a line ends the input, as ReadFile reads it.
  if (!text.empty() && text.front() == kEndOfInput) got = 0;
  if (got == 0) text.clear();
  return got != 0;
}

bool WindowsStandardLines::ReadRedirected(std::string& text, DWORD& error) {
  char bytes[LineBuffer::kMaxLineBytes];
  DWORD got = 0;
  if (!::ReadFile(input_, bytes, sizeof bytes, &got, nullptr)) {
    error = ::GetLastError();
    return false;
  }
  if (got == 0) return false;
  text = redirected_.Take(std::string_view(bytes, got));
  return true;
}

void WindowsStandardLines::ReadMore() {
  std::string text;
  DWORD error = ERROR_SUCCESS;
  if (lineMode_.Console() ? ReadConsole(text, error) : ReadRedirected(text, error)) {
    buffer_.Take(text);
    return;
  }
  // What was held back as the start of a byte-order mark is text after all.
  if (!lineMode_.Console()) buffer_.Take(redirected_.Finish());
  // A pipe whose writer has gone is the end of its input.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
    buffer_.End();
    return;
  }
  const bool done = error == ERROR_SUCCESS;
  const bool cutShort = error == ERROR_OPERATION_ABORTED && lineMode_.Console();
  if (!done && !cutShort) {
    throw StreamFailure(WithSystemReason("cannot read standard input", error));
  }
  // A console read gives nothing for Ctrl-Z at the start of a line, the end of the input, and
  // for Ctrl-C, which the control handler answers a moment later, on a thread of its own, by
  // ending the run: it is given that moment.
  if (lineMode_.Console() && AwaitTerminationEvent(kControlHandlerWaitMs)) {
    for (;;) ::Sleep(INFINITE);
  }
  if (!cutShort) buffer_.End();
}

std::optional<std::string> WindowsStandardLines::ReadLine() {
  while (buffer_.NeedsInput()) ReadMore();
  std::optional<std::string> line = buffer_.NextLine();
  if (!line) return line;
  ++lines_;
  if (lineMode_.Console()) return line;
  std::variant<std::string, UnclearLine> read = redirected_.Line(std::move(*line));
  // Its letters cannot be told: every later answer would be taken as the answer to another
  // question, so the dialogue goes no further.
  if (const auto* unclear = std::get_if<UnclearLine>(&read)) {
    throw StreamFailure(UnclearLineMessage(*unclear, lines_));
  }
  Write("\n");
  return std::get<std::string>(std::move(read));
}
