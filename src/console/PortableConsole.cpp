// The console's loop over the port: show, wait, take what happened.
#include "console/PortableConsole.h"

#include <algorithm>
#include <utility>

#include "console/TerminalErrors.h"
#include "console/WindowSizeNotice.h"

PortableConsole::PortableConsole(std::unique_ptr<ConsolePort> port) : port_(std::move(port)) {
  FollowWindow();
}

void PortableConsole::Close() {
  Flush();
  port_->Restore();
}

Key PortableConsole::NextKey() {
  for (;;) {
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    Show(false);
    Take(port_->NextEvent(std::nullopt));
  }
}

void PortableConsole::RingBell() {
  Show(true);
}

void PortableConsole::Flush() {
  Show(false);
}

void PortableConsole::FlushClosingClear() {
  // The notice without lines is that: the window cleared in the console's own colours.
  port_->PresentNotice({});
  closingCleared_ = true;
}

void PortableConsole::Show(bool bell) {
  if (closingCleared_) {
    if (bell) port_->RingBell();
    return;
  }
  // A resize or continue that came while the program was busy is followed first, so that the
  // screen is drawn once, at the size the window has now.
  if (const std::optional<ConsoleEvent> event = port_->TakeWindowEvent()) Take(*event);
  if (TooSmallForForm(size_.columns, size_.rows)) {
    if (!noticeShown_) {
      port_->PresentNotice(FitToWindow(kSmallWindowNotice, size_.columns, size_.rows));
      noticeShown_ = true;
    }
    if (bell) port_->RingBell();
    return;
  }
  port_->Present(screen_, {.repaint = repaint_, .bell = bell});
  repaint_ = false;
}

void PortableConsole::Take(const ConsoleEvent& event) {
  switch (event.kind) {
    case ConsoleEvent::Kind::kKeys:
      if (TooSmallForForm(size_.columns, size_.rows)) return;
      keys_.insert(keys_.end(), event.keys.begin(), event.keys.end());
      return;
    case ConsoleEvent::Kind::kResized:
    case ConsoleEvent::Kind::kContinued:
      FollowWindow();
      return;
    case ConsoleEvent::Kind::kTimedOut:
      return;
    case ConsoleEvent::Kind::kLost:
      throw TerminalLost(event.reason);
  }
}

void PortableConsole::FollowWindow() {
  size_ = port_->Size();
  screen_.Resize(std::min(size_.rows, ScreenModel::kMaxRows));
  repaint_ = true;
  noticeShown_ = false;
}
