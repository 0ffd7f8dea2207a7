// WindowsConsolePort: the console port on a Windows console, through the classic console API
// (not VT sequences, which not every console honours). It opens the console's own input and
// screen buffer (CONIN$ and CONOUT$, whatever the standard handles were redirected to), has the
// break key ignored, and keeps the console in the form's modes for as long as it lives.
// Keys come from ReadConsoleInputW as key events, made events by TakeConsoleEvent; the screen
// goes out with WriteConsoleOutputW in the blocks ConsoleFrame gives, at the top left of the
// window the screen buffer shows, the cursor placed with SetConsoleCursorPosition.
//
// A console window can change its size without telling (a classic console whose screen buffer
// is taller than its window sends no event when only the window changes), so the window is
// looked at before each paint and, while the port waits for keys, a few times a second.
#pragma once

#include <windows.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/ConsolePort.h"
#include "console/windows/ConsoleFrame.h"
#include "system/windows/UniqueHandle.h"

class WindowsConsolePort final : public ConsolePort {
 public:
  // Opens the console, has the break key ignored and enters the form's modes; throws
  // TerminalUnavailable (nothing shown) when there is no console to run on.
  WindowsConsolePort();
  ~WindowsConsolePort() override;
  WindowsConsolePort(const WindowsConsolePort&) = delete;
  WindowsConsolePort& operator=(const WindowsConsolePort&) = delete;

  [[nodiscard]] WindowSize Size() override;
  [[nodiscard]] std::optional<ConsoleEvent> TakeWindowEvent() override;
  [[nodiscard]] ConsoleEvent NextEvent(std::optional<std::chrono::milliseconds> timeout) override;
  void Present(const ScreenModel& screen, PresentOptions options) override;
  // The window cleared in the colours the console had at start, and `lines` on it: the notice,
  // and without lines the closing clear.
  void PresentNotice(const std::vector<std::string>& lines) override;
  void RingBell() override;
  void Restore() noexcept override;

 private:
  // The window as the screen buffer shows it now. Throws TerminalLost.
  [[nodiscard]] SMALL_RECT CurrentWindow() const;
  [[nodiscard]] bool WindowMoved() const;
  // Waits at most `wait` for input and reads what there is. False when nothing came.
  [[nodiscard]] bool ReadRecords(DWORD wait);
  void Write(const std::vector<CellBlock>& blocks);
  void PlaceCursor(int column, int row);

  UniqueHandle input_;
  UniqueHandle output_;
  SMALL_RECT window_{};  // the window last told, which the screen is painted in
  std::deque<INPUT_RECORD> records_;
  ConsoleFrame frame_;
  std::optional<COORD> cursor_;  // where the cursor was last put
};
