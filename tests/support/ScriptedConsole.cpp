// The scripted console: keys from a list, the screen kept only in the console's model.
#include "support/ScriptedConsole.h"

#include <memory>

#include "console/KeyDecoder.h"

ConsoleEvent ScriptedConsolePort::NextEvent(std::optional<std::chrono::milliseconds> /*timeout*/) {
  if (observer_ && shown_ != nullptr) observer_(*shown_);
  if (next_ >= keys_.size()) throw ScriptExhausted();
  ConsoleEvent event;
  event.kind = ConsoleEvent::Kind::kKeys;
  event.keys.push_back(keys_[next_++]);
  return event;
}

void ScriptedConsolePort::Present(const ScreenModel& screen, PresentOptions options) {
  shown_ = &screen;
  if (options.bell) RingBell();
}

void ScriptedConsolePort::PresentNotice(const std::vector<std::string>& lines) {
  // The window is never too small for the form, so the only notice is the closing clear.
  if (lines.empty()) ++closingClears_;
}

void ScriptedConsolePort::RingBell() {
  if (shown_ == nullptr) {
    bellCursors_.emplace_back(0, 0);
    return;
  }
  bellCursors_.emplace_back(shown_->CursorColumn(), shown_->CursorRow());
}

ScriptedConsole::ScriptedConsole(std::vector<Key> keys, int rows)
    : ScriptedConsole(new ScriptedConsolePort(std::move(keys), rows)) {}

ScriptedConsole::ScriptedConsole(ScriptedConsolePort* port)
    : PortableConsole(std::unique_ptr<ConsolePort>(port)), port_(*port) {}

std::vector<Key> ScriptedConsole::KeysFor(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  decoder.Feed(bytes, keys);
  decoder.Timeout(keys);
  return keys;
}

void ScriptedConsole::AddKeys(const std::vector<Key>& keys) {
  port_.keys_.insert(port_.keys_.end(), keys.begin(), keys.end());
}
