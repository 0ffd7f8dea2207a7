// PosixConsolePort: the console port on a POSIX terminal. It opens the controlling terminal, has
// its stop, continue and resize signals answered, and keeps the terminal in raw mode for as long as
// it lives; it decodes the bytes typed (in UTF-8 from the locale's character set) with the
// KeyDecoder and draws with the ScreenRenderer in the locale's character set, each update in one
// write, for the terminal that the terminal database describes TERM as (and without colours when
// NO_COLOR is set).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "console/ConsolePort.h"
#include "console/KeyDecoder.h"
#include "console/ScreenRenderer.h"
#include "console/posix/LocaleCharset.h"
#include "console/posix/TerminalDevice.h"
#include "console/posix/TerminalRawMode.h"

class PosixConsolePort final : public ConsolePort {
 public:
  // Opens the terminal, installs the terminal's signal handlers and enters raw mode; throws
  // TerminalUnavailable (nothing shown) when there is no terminal to run on.
  PosixConsolePort();

  [[nodiscard]] WindowSize Size() override;
  [[nodiscard]] std::optional<ConsoleEvent> TakeWindowEvent() override;
  [[nodiscard]] ConsoleEvent NextEvent(std::optional<std::chrono::milliseconds> timeout) override;
  void Present(const ScreenModel& screen, PresentOptions options) override;
  void PresentNotice(const std::vector<std::string>& lines) override;
  void RingBell() override;
  void Restore() noexcept override;

 private:
  ConsoleEvent ReadKeys();
  // Writes `bytes` in one write, after what a continue asks to be set again.
  void Send(std::string bytes);

  // All that drawing needs is made before the terminal is changed: memory that runs short
  // there stops the run with the terminal as it was.
  TerminalDevice device_;
  LocaleCharset charset_;  // what the terminal's bytes are, both ways
  KeyDecoder decoder_;
  ScreenRenderer renderer_;
  RawModeScope rawMode_;
  std::string setAgain_;  // screen modes to send again before the next output
};
