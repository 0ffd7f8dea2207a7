// The fake port's script and record.
#include "FakeConsolePort.h"

#include <utility>

// Both callers check that `steps` is not empty first, since front() on an empty deque is
// undefined.
ConsoleEvent FakeConsolePort::Take(std::deque<FakeConsoleStep>& steps) {
  FakeConsoleStep step = std::move(steps.front());
  steps.pop_front();
  // Set before the event is returned, so a console that asks Size() on receiving it gets the new
  // size.
  if (step.size) state_.size = *step.size;
  return std::move(step.event);
}

std::optional<ConsoleEvent> FakeConsolePort::TakeWindowEvent() {
  if (state_.windowSteps.empty()) return std::nullopt;
  return Take(state_.windowSteps);
}

// Never waits: the timeout is ignored, and a pause happens only where the script holds a TimedOut
// step. An empty script gives a lost console on every call, so a read cannot hang.
ConsoleEvent FakeConsolePort::NextEvent(std::optional<std::chrono::milliseconds> /*timeout*/) {
  if (state_.steps.empty()) return Lost("the script has run out").event;
  return Take(state_.steps);
}

void FakeConsolePort::Present(const ScreenModel& screen, PresentOptions options) {
  FakeDrawing drawing{
      FakeDrawing::Kind::kScreen, {}, screen.CursorColumn(), screen.CursorRow(), options};
  // Model rows count from 1. Only their text is kept, so a test cannot check colours through this
  // record.
  for (int row = 1; row <= screen.Rows(); ++row) drawing.rows.push_back(screen.RowText(row));
  state_.drawn.push_back(std::move(drawing));
}

void FakeConsolePort::PresentNotice(const std::vector<std::string>& lines) {
  state_.drawn.push_back(FakeDrawing{FakeDrawing::Kind::kNotice, lines, 0, 0, {}});
}

void FakeConsolePort::RingBell() {
  state_.drawn.push_back(FakeDrawing{FakeDrawing::Kind::kBell, {}, 0, 0, {}});
}

// All the characters arrive in one event, each byte as a key code with no decoding: "a\r" gives
// codes 97 and 13. The cast keeps bytes from 0x80 up as 128 to 255.
FakeConsoleStep Typed(std::string_view characters) {
  ConsoleEvent event{ConsoleEvent::Kind::kKeys, {}, {}};
  for (const char character : characters) {
    event.keys.push_back(Key::Code(static_cast<std::uint8_t>(character)));
  }
  return {event, std::nullopt};
}

// The size travels with the event, so Size() keeps its old value until this step is taken.
FakeConsoleStep Resized(int columns, int rows) {
  return {ConsoleEvent{ConsoleEvent::Kind::kResized, {}, {}}, WindowSize{columns, rows}};
}

FakeConsoleStep Continued() {
  return {ConsoleEvent{ConsoleEvent::Kind::kContinued, {}, {}}, std::nullopt};
}

FakeConsoleStep TimedOut() {
  return {ConsoleEvent{ConsoleEvent::Kind::kTimedOut, {}, {}}, std::nullopt};
}

FakeConsoleStep Lost(std::string reason) {
  return {ConsoleEvent{ConsoleEvent::Kind::kLost, {}, std::move(reason)}, std::nullopt};
}
