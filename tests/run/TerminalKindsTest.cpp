// A whole run of the form, in-process, on each kind of terminal: the console's frames go through
// the screen renderer for that kind into a small cell emulator that does or does not erase in
// the background colour last set. At every wait for a key (the first frame, each echo and
// answer, a refusal, the confirmation, a declined confirmation that starts the form over) the
// emulator must show the model, or its monochrome mapping; after the closing clear it must be
// blank in its own colours with the cursor at the top left, as before the run.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/ConsolePort.h"
#include "console/FakeTerminal.h"
#include "console/PortableConsole.h"
#include "console/ScreenRenderer.h"
#include "datafiles/LotterySettings.h"
#include "form/SetupForm.h"
#include "run/StartAndClose.h"
#include "support/QuestionTable.h"
#include "support/ScratchDirectoryTest.h"

namespace {

// A console port that draws with the renderer into the emulator and hands out one key a wait,
// checking before each that the emulator shows what the console last presented.
class EmulatedTerminalPort final : public ConsolePort {
 public:
  EmulatedTerminalPort(TerminalTraits traits, FakeTerminal& terminal, FakeTerminal::Showing showing,
                       std::string keys)
      : renderer_(traits), terminal_(terminal), showing_(showing), keys_(std::move(keys)) {}

  [[nodiscard]] WindowSize Size() override { return {80, 25}; }
  [[nodiscard]] std::optional<ConsoleEvent> TakeWindowEvent() override { return std::nullopt; }

  [[nodiscard]] ConsoleEvent NextEvent(std::optional<std::chrono::milliseconds>) override {
    if (shown_ != nullptr) {
      EXPECT_EQ(terminal_.DifferenceFrom(*shown_, showing_), "")
          << "waiting for key " << next_ << " of " << ::testing::PrintToString(keys_);
    }
    if (next_ >= keys_.size()) return ConsoleEvent{ConsoleEvent::Kind::kLost, {}, "no more keys"};
    const auto code = static_cast<std::uint8_t>(keys_[next_++]);
    return ConsoleEvent{ConsoleEvent::Kind::kKeys, {Key::Code(code)}, {}};
  }

  void Present(const ScreenModel& screen, PresentOptions options) override {
    if (options.repaint) renderer_.Invalidate();
    terminal_.Receive(renderer_.Render(screen));
    shown_ = &screen;
    if (options.bell) ++bells_;
  }
  void PresentNotice(const std::vector<std::string>& lines) override {
    terminal_.Receive(renderer_.RenderNotice(lines));
    shown_ = nullptr;
  }
  void RingBell() override { ++bells_; }
  void Restore() noexcept override {}

  [[nodiscard]] int Bells() const { return bells_; }

 private:
  ScreenRenderer renderer_;
  FakeTerminal& terminal_;
  FakeTerminal::Showing showing_;
  std::string keys_;
  std::size_t next_ = 0;
  const ScreenModel* shown_ = nullptr;
  int bells_ = 0;
};

struct TerminalKindCase {
  const char* name;
  TerminalTraits traits;
  bool terminalErasesInBackground;
  FakeTerminal::Showing showing;
};

// Shown in test listings as its name.
void PrintTo(const TerminalKindCase& kind, std::ostream* out) {
  *out << kind.name;
}

class FormOnTerminalKind : public ScratchDirectoryTest,
                           public ::testing::WithParamInterface<TerminalKindCase> {};

TEST_P(FormOnTerminalKind, ShowsTheModelAtEveryWaitAndLeavesTheTerminalBlankInItsOwnColours) {
  const TerminalKindCase& kind = GetParam();
  gLotterySettings = LotterySettings{};
  FakeTerminal terminal(kind.terminalErasesInBackground);
  // An answer, a refused one (the bell, the field wiped), the rest, a declined confirmation
  // (the form cleared and asked again), then the whole form and a yes.
  std::vector<std::string> answers = questiontable::TypedAnswers(questiontable::kOhioSet, {"n"});
  answers.insert(answers.begin() + 1, "99");
  const std::vector<std::string> again =
      questiontable::TypedAnswers(questiontable::kOhioSet, {"y"});
  answers.insert(answers.end(), again.begin(), again.end());
  std::string keys;
  for (const std::string& answer : answers) keys += answer + "\r";
  auto owned = std::make_unique<EmulatedTerminalPort>(kind.traits, terminal, kind.showing, keys);
  const EmulatedTerminalPort& port = *owned;
  {
    PortableConsole console(std::move(owned));
    BindConsole(&console);
    PrepareScreen(std::uint64_t{42});
    RunSetupForm();
    RestoreScreen();
    console.Close();
    BindConsole(nullptr);
    EXPECT_EQ(port.Bells(), 1);
    EXPECT_EQ(terminal.DifferenceFromBlank(), "");
  }
  EXPECT_EQ(ReadFile("LOTTO.SET"), questiontable::SettingsFileOf(questiontable::kOhioSet));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FormOnTerminalKind,
    ::testing::Values(
        // xterm, the Linux console: erased in the colour last set.
        TerminalKindCase{
            "BackgroundColourErase", {true, true}, true, FakeTerminal::Showing::kColours},
        // GNU screen, tmux: erased in the terminal's own colours.
        TerminalKindCase{
            "NoBackgroundColourErase", {false, true}, false, FakeTerminal::Showing::kColours},
        // A type without a database entry on a terminal that has bce after all.
        TerminalKindCase{
            "ExplicitBlanksOnABceTerminal", {false, true}, true, FakeTerminal::Showing::kColours},
        // NO_COLOR on xterm.
        TerminalKindCase{"NoColor", {true, false}, true, FakeTerminal::Showing::kMonochrome},
        // xterm-mono, vt100.
        TerminalKindCase{"Monochrome", {false, false}, false, FakeTerminal::Showing::kMonochrome}),
    [](const auto& kind) { return std::string(kind.param.name); });

}  // namespace
