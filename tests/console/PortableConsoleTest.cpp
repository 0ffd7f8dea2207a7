// The console's own policy above the platform, driven through a fake port: a frame before each
// wait and none between keys typed together, the notice while the window is too small and the
// keys typed at it dropped, the model following the window, everything drawn anew after a resize
// or a continue, the bell in the same output as the frame, and the console restored.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeConsolePort.h"
#include "TestPrinting.h"
#include "console/PortableConsole.h"
#include "console/TerminalErrors.h"
#include "console/WindowSizeNotice.h"

namespace {

using Kind = FakeDrawing::Kind;

}  // namespace

// Stands outside the unnamed namespace because googletest finds PrintTo by argument-dependent
// lookup, in the namespace where the enum's class is declared.
void PrintTo(Kind kind, std::ostream* out) {
  *out << (kind == Kind::kScreen ? "screen" : kind == Kind::kNotice ? "notice" : "bell");
}

namespace {

// The cast keeps codes from 128 up positive where char is signed.
Key Code(char character) {
  return Key::Code(static_cast<std::uint8_t>(character));
}

// Each test scripts what the port will report in state_, opens a console, and then reads back from
// the same state_ what was drawn. Key scripts are set before Open; windowSteps may also be filled
// between calls.
class PortableConsoleTest : public ::testing::Test {
 protected:
  // A console over a window of this size, the script so far in state_.
  PortableConsole& Open(WindowSize size = {80, 25}) {
    state_.size = size;
    // A second Open builds the new console before the old one is destroyed, so the old port's end
    // is recorded in the state_ of the new round. The tests that open in a loop therefore leave
    // closed alone.
    console_ = std::make_unique<PortableConsole>(std::make_unique<FakeConsolePort>(state_));
    return *console_;
  }

  // The drawings in the order they went out. Tests assert on this list, or on its size, before
  // they index drawn, so a missing drawing fails instead of reading past the end.
  [[nodiscard]] std::vector<Kind> Kinds() const {
    std::vector<Kind> kinds;
    for (const FakeDrawing& drawing : state_.drawn) kinds.push_back(drawing.kind);
    return kinds;
  }

  // Declared before console_ so that it is destroyed after it: the port still writes to the state
  // when the console goes.
  FakeConsoleState state_;
  std::unique_ptr<PortableConsole> console_;
};

TEST_F(PortableConsoleTest, DrawsBeforeEachWaitAndNotBetweenKeysTypedTogether) {
  // Each step answers one wait. The first brings two keys, so the second NextKey is served without
  // a wait, and only the third needs another.
  state_.steps = {Typed("ab"), Typed("c")};
  PortableConsole& console = Open();
  console.Screen().WriteText("PROMPT: ");

  EXPECT_EQ(console.NextKey(), Code('a'));
  ASSERT_EQ(state_.drawn.size(), 1U);
  EXPECT_TRUE(state_.drawn[0].options.repaint) << "nothing is known of the window at first";
  EXPECT_EQ(state_.drawn[0].rows[0].substr(0, 8), "PROMPT: ");
  // The prompt fills columns 1 to 8, which leaves the cursor at 9.
  EXPECT_EQ(state_.drawn[0].cursorColumn, 9);

  console.Screen().WriteText("a");
  EXPECT_EQ(console.NextKey(), Code('b'));
  EXPECT_EQ(state_.drawn.size(), 1U) << "b came with a: no frame in between";

  console.Screen().WriteText("b");
  EXPECT_EQ(console.NextKey(), Code('c'));
  ASSERT_EQ(state_.drawn.size(), 2U);
  EXPECT_FALSE(state_.drawn[1].options.repaint);
  EXPECT_EQ(state_.drawn[1].rows[0].substr(0, 10), "PROMPT: ab");
}

TEST_F(PortableConsoleTest, ATooSmallWindowShowsTheNoticeOnceAndDropsTheKeysTypedAtIt) {
  // At 60x20 the notice is drawn and "ab" is dropped; the timeout draws nothing. 70x20 is still
  // too small, so the notice is fitted again and "x" is dropped. 80x24 is enough for the form, and
  // "c" is the first key returned.
  state_.steps = {Typed("ab"), TimedOut(),      Resized(70, 20),
                  Typed("x"),  Resized(80, 24), Typed("c")};
  PortableConsole& console = Open({60, 20});

  EXPECT_EQ(console.NextKey(), Code('c'));

  ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::kNotice, Kind::kNotice, Kind::kScreen}))
      << "once per size, then the form";
  EXPECT_EQ(state_.drawn[0].rows, FitToWindow(kSmallWindowNotice, 60, 20));
  EXPECT_EQ(state_.drawn[1].rows, FitToWindow(kSmallWindowNotice, 70, 20));
  EXPECT_TRUE(state_.drawn[2].options.repaint);
  EXPECT_EQ(state_.drawn[2].rows.size(), 24U);
  EXPECT_EQ(console.Screen().Rows(), 24);
}

TEST_F(PortableConsoleTest, TheModelFollowsTheWindowAndIsDrawnAnew) {
  struct Row {
    const char* name;
    FakeConsoleStep change;
    int modelRows;
  };
  // The model's rows follow the window's between 23 and 25: 60 rows give 25, while 24 and 23 are
  // taken as they are. A continue leaves the size that Open set.
  const Row rows[] = {
      {"taller than the form: the model keeps its largest size", Resized(100, 60), 25},
      {"24 rows: the model takes them", Resized(80, 24), 24},
      {"23 rows, the fewest the form needs", Resized(80, 23), 23},
      {"continued: the window may show anything, all is drawn again", Continued(), 25},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Also empties drawn, so the indexes below count from this row's first frame.
    state_ = FakeConsoleState{};
    state_.steps = {Typed("a"), row.change, Typed("b")};
    PortableConsole& console = Open();
    EXPECT_EQ(console.NextKey(), Code('a'));
    EXPECT_EQ(console.NextKey(), Code('b'));
    // Before the wait that saw the change, and after it.
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::kScreen, Kind::kScreen, Kind::kScreen}));
    // This frame went out before the change was read, so it could still build on the first one.
    EXPECT_FALSE(state_.drawn[1].options.repaint);
    EXPECT_TRUE(state_.drawn[2].options.repaint);
    EXPECT_EQ(state_.drawn[2].rows.size(), static_cast<std::size_t>(row.modelRows));
    EXPECT_EQ(console.Screen().Rows(), row.modelRows);
  }
}

TEST_F(PortableConsoleTest, AWindowEventFromWhileTheProgramWasBusyIsFollowedBeforeDrawing) {
  PortableConsole& console = Open();
  console.Flush();
  // windowSteps are events met without waiting for a key: no NextKey is called here, and the next
  // drawing call picks them up.
  state_.windowSteps = {Continued()};
  console.RingBell();
  state_.windowSteps = {Resized(80, 23)};
  console.Flush();

  ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::kScreen, Kind::kScreen, Kind::kScreen}));
  EXPECT_TRUE(state_.drawn[1].options.repaint);
  EXPECT_TRUE(state_.drawn[1].options.bell) << "the bell goes out with the frame";
  EXPECT_TRUE(state_.drawn[2].options.repaint);
  EXPECT_FALSE(state_.drawn[2].options.bell);
  EXPECT_EQ(state_.drawn[2].rows.size(), 23U);
}

TEST_F(PortableConsoleTest, TheBellRingsAloneWhileTheNoticeShows) {
  PortableConsole& console = Open({40, 10});
  console.RingBell();
  console.RingBell();
  // Two rings give two bells but one notice, since the size has not changed. With no frame to
  // carry it, the bell is a drawing of its own here rather than an option.
  EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::kNotice, Kind::kBell, Kind::kBell}));
}

TEST_F(PortableConsoleTest, WaitsThroughEventsWithoutKeysAndEndsWhenTheConsoleIsLost) {
  // The timeout and the empty input both end a wait without a key, so NextKey has to wait again
  // until "z" arrives.
  state_.steps = {TimedOut(), Typed(""), Typed("z"), Lost("lost the terminal: it hung up")};
  PortableConsole& console = Open();
  EXPECT_EQ(console.NextKey(), Code('z'));
  // Caught by hand rather than with EXPECT_THROW, because the message must be the port's own text.
  try {
    (void)console.NextKey();
    ADD_FAILURE() << "NextKey went on without a console";
  } catch (const TerminalLost& lost) {
    EXPECT_STREQ(lost.what(), "lost the terminal: it hung up");
  }
}

TEST_F(PortableConsoleTest, TheClosingClearIsTheWindowInItsOwnColoursAndNothingFollowsIt) {
  for (const WindowSize size : {WindowSize{80, 25}, WindowSize{40, 10}}) {
    SCOPED_TRACE(size.columns);
    state_ = FakeConsoleState{};
    state_.windowSteps = {Continued()};
    PortableConsole& console = Open(size);
    console.Screen().WriteText("CREATING FILES..");
    console.Flush();
    console.Screen().ClearScreen();
    console.FlushClosingClear();
    // Neither a continue still to be followed nor the close draws the model again over it.
    console.Flush();
    console.RingBell();
    console.Close();
    // The first Flush gives the form or the notice, depending on the size. The closing clear is
    // recorded as a notice without lines, and after it only the bell adds a drawing.
    ASSERT_EQ(Kinds(), (std::vector<Kind>{
                           TooSmallForForm(size.columns, size.rows) ? Kind::kNotice : Kind::kScreen,
                           Kind::kNotice, Kind::kBell}));
    EXPECT_EQ(state_.drawn[1].rows, std::vector<std::string>{}) << "no line: a blank window";
    EXPECT_EQ(state_.restored, 1);
  }
}

TEST_F(PortableConsoleTest, CloseShowsWhatIsLeftAndGivesTheConsoleBack) {
  {
    PortableConsole& console = Open();
    console.Screen().WriteText("BYE");
    console.Close();
    // Nothing was flushed before, so this one frame is Close's own.
    ASSERT_EQ(state_.drawn.size(), 1U);
    EXPECT_EQ(state_.drawn[0].rows[0].substr(0, 3), "BYE");
    EXPECT_EQ(state_.restored, 1);
    // Restoring the console and destroying the port are separate steps: Close does the first, and
    // the port lives on until the console object is gone.
    EXPECT_FALSE(state_.closed);
    // The reference above dangles from here on, so the inner block ends its scope at once.
    console_.reset();
  }
  EXPECT_TRUE(state_.closed) << "the port, and with it the console, goes with the console";
}

}  // namespace
