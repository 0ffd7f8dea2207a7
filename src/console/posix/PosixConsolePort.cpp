// The terminal's events from poll(), the signal flags and the key decoder, its output from the
// renderer; and the console port's entries on POSIX, which open the terminal and restore it.
#include "console/posix/PosixConsolePort.h"

#include <poll.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

#include "console/AnsiSequences.h"
#include "console/Cp437.h"
#include "console/posix/TerminalDatabase.h"
#include "console/posix/TerminalSignals.h"
#include "system/posix/RetryInterrupted.h"
#include "system/posix/SystemMessage.h"

namespace {

// The handlers go in before raw mode, so that no stop or continue ever finds the terminal raw
// without them.
int WithSignalsInstalled(int fd) {
  InstallTerminalSignals();
  return fd;
}

// How this terminal is drawn on: as the terminal database describes $TERM, without colours when
// NO_COLOR asks so.
TerminalTraits TraitsOfThisTerminal() {
  return ChooseTerminalTraits(DescribeTerminal(std::getenv("TERM")), std::getenv("NO_COLOR"));
}

// What the terminal is sent for each PC byte: its glyph in the locale's character set.
cp437::TerminalGlyphs GlyphsIn(LocaleCharset& charset) {
  if (charset.IsUtf8()) return cp437::Utf8Glyphs();
  cp437::TerminalGlyphs glyphs;
  for (std::size_t byte = 0; byte < glyphs.size(); ++byte) {
    glyphs[byte] = charset.Encoded(cp437::Utf8Glyphs()[byte]);
  }
  return glyphs;
}

ConsoleEvent Lost(std::string reason) {
  return ConsoleEvent{ConsoleEvent::Kind::kLost, {}, std::move(reason)};
}

}  // namespace

PosixConsolePort::PosixConsolePort()
    : device_(TerminalDevice::OpenControlling()),
      charset_(LocaleCharset::FromEnvironment()),
      renderer_(TraitsOfThisTerminal(), GlyphsIn(charset_)),
      rawMode_(WithSignalsInstalled(device_.Fd())) {}

WindowSize PosixConsolePort::Size() {
  return device_.Size();
}

std::optional<ConsoleEvent> PosixConsolePort::TakeWindowEvent() {
  const SignalEvents events = TakeSignalEvents();
  if (events.continued) {
    // Continued in the background, it waits for the foreground before it draws anything.
    ResumeRawMode();
    // Whatever ran while the program was stopped may have switched autowrap back on.
    setAgain_ = ansi::kAutowrapOff;
    return ConsoleEvent{ConsoleEvent::Kind::kContinued, {}, {}};
  }
  if (events.resized) return ConsoleEvent{ConsoleEvent::Kind::kResized, {}, {}};
  return std::nullopt;
}

ConsoleEvent PosixConsolePort::NextEvent(std::optional<std::chrono::milliseconds> timeout) {
  pollfd watched[2] = {{device_.Fd(), POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
  int wait = timeout ? static_cast<int>(timeout->count()) : -1;
  // A key begun (a lone Esc, a sequence or a character cut short) is finished when no byte
  // follows within the wait the decoder asks for.
  const int keyWait = decoder_.WaitMs();
  const bool escapeDelay = keyWait > 0 && (wait < 0 || wait >= keyWait);
  if (escapeDelay) wait = keyWait;
  const int ready = RetryInterrupted([&] { return ::poll(watched, 2, wait); });
  if (ready < 0) return Lost(WithSystemReason("cannot wait for the terminal", errno));

  if (ready == 0) {
    if (!escapeDelay) return ConsoleEvent{ConsoleEvent::Kind::kTimedOut, {}, {}};
    ConsoleEvent finished{ConsoleEvent::Kind::kKeys, {}, {}};
    decoder_.Timeout(finished.keys);
    return finished;
  }
  if ((watched[0].revents & POLLIN) != 0) return ReadKeys();
  if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    return Lost("lost the terminal: it hung up");
  }
  if (std::optional<ConsoleEvent> event = TakeWindowEvent()) return *std::move(event);
  // Woken by a signal with nothing left to tell.
  return ConsoleEvent{ConsoleEvent::Kind::kKeys, {}, {}};
}

ConsoleEvent PosixConsolePort::ReadKeys() {
  char buffer[256];
  const TerminalInput input = device_.Read(buffer, sizeof buffer);
  if (!input.lost.empty()) return Lost(input.lost);
  ConsoleEvent typed{ConsoleEvent::Kind::kKeys, {}, {}};
  const std::string_view bytes(buffer, input.size);
  if (charset_.IsUtf8()) {
    decoder_.Feed(bytes, typed.keys);
  } else {
    std::string utf8;
    charset_.ToUtf8(bytes, utf8);
    decoder_.Feed(utf8, typed.keys);
  }
  return typed;
}

void PosixConsolePort::Present(const ScreenModel& screen, PresentOptions options) {
  if (options.repaint) renderer_.Invalidate();
  std::string bytes;
  const std::string frame = renderer_.Render(screen);
  if (renderer_.Jumped()) {
    // Hidden while it jumps about, so the cursor never flickers across the screen; an echo only
    // moves it on.
    bytes += ansi::kHideCursor;
    bytes += frame;
    bytes += ansi::kShowCursor;
  } else {
    bytes = frame;
  }
  if (options.bell) bytes += ansi::kBell;
  Send(std::move(bytes));
}

void PosixConsolePort::PresentNotice(const std::vector<std::string>& lines) {
  Send(renderer_.RenderNotice(lines));
}

void PosixConsolePort::RingBell() {
  Send(std::string(ansi::kBell));
}

void PosixConsolePort::Restore() noexcept {
  LeaveRawMode();
}

void PosixConsolePort::Send(std::string bytes) {
  if (!setAgain_.empty()) bytes.insert(0, std::exchange(setAgain_, {}));
  if (!bytes.empty()) device_.Write(bytes);
}

std::unique_ptr<ConsolePort> OpenConsolePort() {
  return std::make_unique<PosixConsolePort>();
}

void RestoreConsole() noexcept {
  LeaveRawMode();
}

void RestoreConsoleForTermination() noexcept {
  LeaveRawModeForTermination();
}
