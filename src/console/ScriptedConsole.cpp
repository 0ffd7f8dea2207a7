// The scripted console: keys from a list, the screen kept only in its model.
#include "console/ScriptedConsole.h"

#include "console/KeyDecoder.h"

ScriptedConsole::ScriptedConsole(std::vector<Key> keys, int rows)
    : screen_(rows), keys_(std::move(keys)) {}

std::vector<Key> ScriptedConsole::KeysFor(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  decoder.Feed(bytes, keys);
  decoder.Timeout(keys);
  return keys;
}

void ScriptedConsole::AddKeys(const std::vector<Key>& keys) {
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

Key ScriptedConsole::NextKey() {
  if (observer_) observer_(screen_);
  if (next_ >= keys_.size()) throw ScriptExhausted();
  return keys_[next_++];
}
