// FakeConsolePort: a console port for driving PortableConsole in-process. The window's size and
// the events come from a script; everything the console has drawn is recorded. Script and record
// live in a FakeConsoleState the test keeps, since the port itself is handed to the console.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/ConsolePort.h"

struct FakeConsoleStep {
  ConsoleEvent event;
  std::optional<WindowSize> size;  // the window's size from this step on
};

// One thing the console drew.
struct FakeDrawing {
  enum class Kind { kScreen, kNotice, kBell };
  Kind kind = Kind::kBell;
  std::vector<std::string> rows;  // kScreen: the model's rows; kNotice: the notice's lines
  int cursorColumn = 0;           // kScreen
  int cursorRow = 0;
  PresentOptions options;  // kScreen
};

struct FakeConsoleState {
  WindowSize size;
  std::deque<FakeConsoleStep>
      steps;  // NextEvent's, in order; once none is left, the console is lost
  std::deque<FakeConsoleStep> windowSteps;  // TakeWindowEvent's, in order
  std::vector<FakeDrawing> drawn;
  int restored = 0;
  bool closed = false;  // the port has been destroyed
};

class FakeConsolePort final : public ConsolePort {
 public:
  explicit FakeConsolePort(FakeConsoleState& state) : state_(state) {}
  ~FakeConsolePort() override { state_.closed = true; }

  [[nodiscard]] WindowSize Size() override { return state_.size; }
  [[nodiscard]] std::optional<ConsoleEvent> TakeWindowEvent() override;
  [[nodiscard]] ConsoleEvent NextEvent(std::optional<std::chrono::milliseconds> timeout) override;
  void Present(const ScreenModel& screen, PresentOptions options) override;
  void PresentNotice(const std::vector<std::string>& lines) override;
  void RingBell() override;
  void Restore() noexcept override { ++state_.restored; }

 private:
  ConsoleEvent Take(std::deque<FakeConsoleStep>& steps);

  FakeConsoleState& state_;
};

// The steps of a script.
FakeConsoleStep Typed(std::string_view characters);
FakeConsoleStep Resized(int columns, int rows);
FakeConsoleStep Continued();
FakeConsoleStep TimedOut();
FakeConsoleStep Lost(std::string reason);
