// The console's events from its input records, its output from the frame's blocks; and the
// console port's entries on Windows, which open the console and restore it.
#include "console/windows/WindowsConsolePort.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "console/TerminalErrors.h"
#include "console/windows/ConsoleModes.h"
#include "console/windows/ConsoleRecords.h"
#include "system/windows/SystemMessage.h"
#include "system/windows/TerminationEvents.h"

namespace {

// How often a wait for keys looks whether the window changed without an event.
constexpr DWORD kWindowWatchMs = 250;
// Input records read at a time.
constexpr DWORD kRecordsPerRead = 64;
constexpr WCHAR kBell = 7;

// Both ends are opened for reading as well as writing: the output handle must be readable for
// GetConsoleScreenBufferInfo, not only writable for the screen.
UniqueHandle OpenConsole(const wchar_t* name, const char* shownName) {
  UniqueHandle handle(::CreateFileW(name, GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
  if (!handle.Valid()) {
    // Error 6 (invalid handle) is how Windows says the process has no console at all.
    throw TerminalUnavailable(
        WithSystemReason(std::string("no console to run on: ") + shownName, ::GetLastError()));
  }
  return handle;
}

// Both edges belong to the window: Left 0 and Right 79 make 80 columns.
int Width(const SMALL_RECT& window) {
  return window.Right - window.Left + 1;
}

int Height(const SMALL_RECT& window) {
  return window.Bottom - window.Top + 1;
}

// Compares the place as well as the size, so a window scrolled within its buffer counts as moved
// too.
bool operator==(const SMALL_RECT& a, const SMALL_RECT& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

ConsoleEvent Lost(std::string reason) {
  return ConsoleEvent{ConsoleEvent::Kind::kLost, {}, std::move(reason)};
}

ConsoleEvent Resized() {
  return ConsoleEvent{ConsoleEvent::Kind::kResized, {}, {}};
}

}  // namespace

WindowsConsolePort::WindowsConsolePort()
    : input_(OpenConsole(L"CONIN$", "CONIN$")), output_(OpenConsole(L"CONOUT$", "CONOUT$")) {
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  if (!::GetConsoleScreenBufferInfo(output_.Get(), &buffer)) {
    throw TerminalUnavailable(
        WithSystemReason("no console to run on: its screen buffer", ::GetLastError()));
  }
  // The first window that WindowMoved compares with, until Size is called.
  window_ = buffer.srWindow;
  // Ctrl-C and Ctrl-Break do nothing while the form runs: its prompts ignore the break key.
  IgnoreInterruptEvents();
  // Last, because the destructor does not run when a constructor throws: a failure after this step
  // would leave the modes set with no port to restore them.
  EnterFormMode(input_.Get(), output_.Get());
}

WindowsConsolePort::~WindowsConsolePort() {
  Restore();
}

SMALL_RECT WindowsConsolePort::CurrentWindow() const {
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  if (!::GetConsoleScreenBufferInfo(output_.Get(), &buffer)) {
    throw TerminalLost(WithSystemReason("lost the console", ::GetLastError()));
  }
  return buffer.srWindow;
}

bool WindowsConsolePort::WindowMoved() const {
  return !(CurrentWindow() == window_);
}

WindowSize WindowsConsolePort::Size() {
  // Only this call takes over a new window. Until it is made, WindowMoved stays true, the resize
  // is told again, and painting goes by the old place and size.
  window_ = CurrentWindow();
  return WindowSize{Width(window_), Height(window_)};
}

// Looks only at records already read, without waiting. A lost console leaves here as TerminalLost,
// where NextEvent would make it an event.
std::optional<ConsoleEvent> WindowsConsolePort::TakeWindowEvent() {
  if (TakeWindowRecord(records_) || WindowMoved()) return Resized();
  return std::nullopt;
}

// The wait comes first because ReadConsoleInputW blocks while there is no input, which would
// overrun the caller's time limit. Records beyond one read stay in the console, and the next wait
// returns at once for them.
bool WindowsConsolePort::ReadRecords(DWORD wait) {
  const DWORD ready = ::WaitForSingleObject(input_.Get(), wait);
  if (ready == WAIT_TIMEOUT) return false;
  if (ready != WAIT_OBJECT_0) {
    throw TerminalLost(WithSystemReason("cannot wait for the console", ::GetLastError()));
  }
  INPUT_RECORD read[kRecordsPerRead];
  DWORD count = 0;
  if (!::ReadConsoleInputW(input_.Get(), read, kRecordsPerRead, &count)) {
    throw TerminalLost(WithSystemReason("lost the console", ::GetLastError()));
  }
  records_.insert(records_.end(), read, read + count);
  return count != 0;
}

// Each turn first uses up the records held, then waits in short steps. The time is measured from
// the start, so records that give no event do not lengthen it: a timeout of 600 ms with no input
// waits about 250, 250 and 100 ms.
ConsoleEvent WindowsConsolePort::NextEvent(std::optional<std::chrono::milliseconds> timeout) {
  const ULONGLONG start = ::GetTickCount64();
  try {
    for (;;) {
      if (std::optional<ConsoleEvent> event = TakeConsoleEvent(records_)) {
        return *std::move(event);
      }
      DWORD wait = kWindowWatchMs;
      if (timeout) {
        const ULONGLONG waited = ::GetTickCount64() - start;
        const auto limit = static_cast<ULONGLONG>(timeout->count());
        if (waited >= limit && records_.empty()) {
          return ConsoleEvent{ConsoleEvent::Kind::kTimedOut, {}, {}};
        }
        // The inner min keeps the unsigned subtraction from wrapping: 610 ms waited of 600 gives
        // 0, not a huge number.
        wait = static_cast<DWORD>(std::min<ULONGLONG>(wait, limit - std::min(waited, limit)));
      }
      // The window is compared only when no record came; otherwise the records are told first, in
      // their order.
      if (!ReadRecords(wait) && WindowMoved()) return Resized();
    }
  } catch (const TerminalLost& lost) {
    return Lost(lost.what());
  }
}

void WindowsConsolePort::Write(const std::vector<CellBlock>& blocks) {
  for (const CellBlock& block : blocks) {
    // Blocks count from 0 at the window's corner, and the rectangle includes its last cell. With
    // the window at Left 0, Top 100, a block at column 10, row 2, of 5 columns and 1 row covers
    // columns 10 to 14 of buffer row 102.
    SMALL_RECT target{static_cast<SHORT>(window_.Left + block.column),
                      static_cast<SHORT>(window_.Top + block.row),
                      static_cast<SHORT>(window_.Left + block.column + block.columns - 1),
                      static_cast<SHORT>(window_.Top + block.row + block.rows - 1)};
    const COORD size{static_cast<SHORT>(block.columns), static_cast<SHORT>(block.rows)};
    if (!::WriteConsoleOutputW(output_.Get(), block.cells.data(), size, COORD{0, 0}, &target)) {
      throw TerminalLost(WithSystemReason("lost the console", ::GetLastError()));
    }
  }
}

// Column and row count from 1, unlike a block's: 1, 1 is the window's top left cell.
void WindowsConsolePort::PlaceCursor(int column, int row) {
  const COORD position{static_cast<SHORT>(window_.Left + column - 1),
                       static_cast<SHORT>(window_.Top + row - 1)};
  if (cursor_ && cursor_->X == position.X && cursor_->Y == position.Y) return;
  if (!::SetConsoleCursorPosition(output_.Get(), position)) {
    throw TerminalLost(WithSystemReason("lost the console", ::GetLastError()));
  }
  cursor_ = position;
}

void WindowsConsolePort::Present(const ScreenModel& screen, PresentOptions options) {
  if (options.repaint || !frame_.Knows(screen)) {
    Write(frame_.Repaint(screen, Width(window_), Height(window_)));
    // Forgotten so that PlaceCursor sets the cursor again even where its place has not changed.
    cursor_.reset();
  } else {
    Write(frame_.Changes(screen));
  }
  PlaceCursor(screen.CursorColumn(), screen.CursorRow());
  if (options.bell) RingBell();
}

void WindowsConsolePort::PresentNotice(const std::vector<std::string>& lines) {
  Write(ConsoleFrame::Filled(Width(window_), Height(window_), StartAttributes(), lines));
  // The window now shows the notice, so the next Present must not send mere changes against the
  // old screen.
  frame_.Forget();
  cursor_.reset();
  // Behind the last line, or on its last cell where it fills the row.
  const int row = std::max(static_cast<int>(lines.size()), 1);
  // A last line of 20 bytes puts the cursor in column 21; one of 80 in an 80-column window gives
  // 81, cut to 80 below.
  const int behind = lines.empty() ? 1 : static_cast<int>(lines.back().size()) + 1;
  PlaceCursor(std::min(behind, Width(window_)), row);
}

void WindowsConsolePort::RingBell() {
  // Through the console like the rest of its output, so that the console itself sounds it; the
  // cursor stays where it is.
  DWORD written = 0;
  if (!::WriteConsoleW(output_.Get(), &kBell, 1, &written, nullptr)) {
    throw TerminalLost(WithSystemReason("lost the console", ::GetLastError()));
  }
}

void WindowsConsolePort::Restore() noexcept {
  frame_.Forget();
  LeaveFormMode();
}

std::unique_ptr<ConsolePort> OpenConsolePort() {
  return std::make_unique<WindowsConsolePort>();
}

void RestoreConsole() noexcept {
  LeaveFormMode();
}

// Goes straight to the saved record, not through a port's Restore, which would also change the
// frame another thread may be painting from.
void RestoreConsoleForTermination() noexcept {
  LeaveFormMode();
}
