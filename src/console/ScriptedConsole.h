// ScriptedConsole: a console with no terminal behind it, for driving the form and the line
// editor in-process. Its keys come from a script; its screen is a plain ScreenModel that tests
// read; its bell is counted. When the script runs out, NextKey throws ScriptExhausted, so a
// test or a fuzzer that gives too few keys ends instead of waiting.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "console/Console.h"

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script has run out") {}
};

class ScriptedConsole : public ConsoleBackend {
 public:
  explicit ScriptedConsole(std::vector<Key> keys = {}, int rows = ScreenModel::kMaxRows);

  // The keys a terminal sending `bytes` gives, a pause following the last byte.
  static std::vector<Key> KeysFor(std::string_view bytes);

  void AddKeys(const std::vector<Key>& keys);
  void AddBytes(std::string_view bytes) { AddKeys(KeysFor(bytes)); }

  ScreenModel& Screen() override { return screen_; }
  Key NextKey() override;
  void RingBell() override { ++bells_; }
  void Flush() override {}
  void FlushClosingClear() override { ++closingClears_; }

  [[nodiscard]] int Bells() const { return bells_; }
  [[nodiscard]] int ClosingClears() const { return closingClears_; }
  [[nodiscard]] std::size_t KeysLeft() const { return keys_.size() - next_; }
  // Called with the screen each time a key is asked for, before it is handed out.
  void OnKeyRequest(std::function<void(const ScreenModel&)> observer) {
    observer_ = std::move(observer);
  }

 private:
  ScreenModel screen_;
  std::vector<Key> keys_;
  std::size_t next_ = 0;
  int bells_ = 0;
  int closingClears_ = 0;
  std::function<void(const ScreenModel&)> observer_;
};
