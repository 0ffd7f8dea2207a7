// ScriptedConsole: the program's PortableConsole over a scripted console port, for driving the
// form and the line editor in-process through the same port as the platforms. Its keys come
// from a script, one per wait; its window is 80 columns by the rows given; its screen is the
// console's model, which tests read; its bells and closing clears are counted. When the script
// runs out, NextKey throws ScriptExhausted, so a test or a fuzzer that gives too few keys ends
// instead of waiting.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "console/ConsolePort.h"
#include "console/PortableConsole.h"

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script has run out") {}
};

// The port behind a ScriptedConsole: what it was asked to draw is kept only as counts.
class ScriptedConsolePort final : public ConsolePort {
 public:
  ScriptedConsolePort(std::vector<Key> keys, int rows) : keys_(std::move(keys)), rows_(rows) {}

  [[nodiscard]] WindowSize Size() override { return {ScreenModel::kColumns, rows_}; }
  [[nodiscard]] std::optional<ConsoleEvent> TakeWindowEvent() override { return std::nullopt; }
  [[nodiscard]] ConsoleEvent NextEvent(std::optional<std::chrono::milliseconds> timeout) override;
  void Present(const ScreenModel& screen, PresentOptions options) override;
  void PresentNotice(const std::vector<std::string>& lines) override;
  void RingBell() override;
  void Restore() noexcept override {}

 private:
  friend class ScriptedConsole;

  std::vector<Key> keys_;
  std::size_t next_ = 0;
  int rows_;
  const ScreenModel* shown_ = nullptr;  // the screen drawn last, the console's own model
  std::vector<std::pair<int, int>> bellCursors_;
  int closingClears_ = 0;
  std::function<void(const ScreenModel&)> observer_;
};

class ScriptedConsole : public PortableConsole {
 public:
  explicit ScriptedConsole(std::vector<Key> keys = {}, int rows = ScreenModel::kMaxRows);

  // The keys a terminal sending `bytes` gives, a pause following the last byte.
  static std::vector<Key> KeysFor(std::string_view bytes);

  void AddKeys(const std::vector<Key>& keys);
  void AddBytes(std::string_view bytes) { AddKeys(KeysFor(bytes)); }

  [[nodiscard]] int Bells() const { return static_cast<int>(port_.bellCursors_.size()); }
  // Where the cursor stood, (column, row), at each bell.
  [[nodiscard]] const std::vector<std::pair<int, int>>& BellCursors() const {
    return port_.bellCursors_;
  }
  [[nodiscard]] int ClosingClears() const { return port_.closingClears_; }
  [[nodiscard]] std::size_t KeysLeft() const { return port_.keys_.size() - port_.next_; }
  // Called with the screen each time a key is asked for, before it is handed out.
  void OnKeyRequest(std::function<void(const ScreenModel&)> observer) {
    port_.observer_ = std::move(observer);
  }

 private:
  explicit ScriptedConsole(ScriptedConsolePort* port);

  ScriptedConsolePort& port_;  // owned by the console, which lives as long as this
};
