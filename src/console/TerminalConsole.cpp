// The terminal console's main loop: show the model, wait on the terminal and the signal pipe,
// decode keys, follow the window.
#include "console/TerminalConsole.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "console/AnsiSequences.h"
#include "console/TerminalErrors.h"
#include "console/TerminalRawMode.h"
#include "console/TerminalSizeNotice.h"
#include "text/posix/RetryInterrupted.h"

namespace {

// The handlers go in before raw mode, so that no signal ever finds the terminal raw without them.
int WithSignalsInstalled(int fd, SignalCleanup cleanup) {
  InstallTerminalSignals(cleanup);
  return fd;
}

}  // namespace

TerminalConsole::TerminalConsole(SignalCleanup cleanup)
    : device_(TerminalDevice::OpenControlling()),
      rawMode_(WithSignalsInstalled(device_.Fd(), cleanup)) {
  FollowWindowSize();
}

void TerminalConsole::Close() {
  Flush();
  LeaveRawMode();
}

Key TerminalConsole::NextKey() {
  for (;;) {
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    Show();
    WaitForKeys();
  }
}

void TerminalConsole::RingBell() {
  std::string bytes = Update();
  bytes += ansi::kBell;
  device_.Write(bytes);
}

void TerminalConsole::Flush() {
  Show();
}

void TerminalConsole::Show() {
  if (const std::string bytes = Update(); !bytes.empty()) device_.Write(bytes);
}

std::string TerminalConsole::Update() {
  std::string update;
  const SignalEvents events = TakeSignalEvents();
  if (events.continued) {
    // Whatever ran while the program was stopped may have switched autowrap back on.
    update += ansi::kAutowrapOff;
  }
  if (events.resized || events.continued) FollowWindowSize();

  if (TooSmallForForm(size_.columns, size_.rows)) {
    if (!noticeShown_) update += SmallWindowScreen(size_.columns, size_.rows);
    noticeShown_ = true;
    return update;
  }
  const std::string frame = renderer_.Render(screen_);
  if (!renderer_.Jumped()) return update + frame;  // an echo: the cursor only moves on
  // Hidden while it jumps about, so the cursor never flickers across the screen.
  update += ansi::kHideCursor;
  update += frame;
  update += ansi::kShowCursor;
  return update;
}

void TerminalConsole::FollowWindowSize() {
  size_ = device_.Size();
  screen_.Resize(std::min(size_.rows, ScreenModel::kMaxRows));
  renderer_.Invalidate();
  noticeShown_ = false;
}

void TerminalConsole::WaitForKeys() {
  pollfd watched[2] = {{device_.Fd(), POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
  const int timeout = decoder_.Pending() ? KeyDecoder::kEscapeDelayMs : -1;
  const int ready = RetryInterrupted([&] { return ::poll(watched, 2, timeout); });
  if (ready < 0) throw TerminalLost(WithReason("cannot wait for the terminal", errno));

  std::vector<Key> keys;
  if (ready == 0) {
    decoder_.Timeout(keys);
  } else if ((watched[0].revents & POLLIN) != 0) {
    char buffer[256];
    const std::size_t got = device_.Read(buffer, sizeof buffer);
    decoder_.Feed(std::string_view(buffer, got), keys);
  } else if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    throw TerminalLost("lost the terminal: it hung up");
  }
  if (TooSmallForForm(size_.columns, size_.rows)) return;
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}
