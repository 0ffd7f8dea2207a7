// Which traits the renderer gets from the terminal database's answer and NO_COLOR.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "console/TerminalTraits.h"

namespace {

struct TraitsCase {
  const char* name;
  std::optional<TerminalDescription> described;
  const char* noColour;
  TerminalTraits expected;
};

// Shown in test listings as its name.
void PrintTo(const TraitsCase& row, std::ostream* out) {
  *out << row.name;
}

class TerminalTraitsChoice : public ::testing::TestWithParam<TraitsCase> {};

TEST_P(TerminalTraitsChoice, FollowsTheDatabaseAndNoColor) {
  const TraitsCase& row = GetParam();
  EXPECT_EQ(ChooseTerminalTraits(row.described, row.noColour), row.expected);
}

constexpr TerminalDescription kXterm{true, 8};
constexpr TerminalDescription kScreen{false, 8};

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalTraitsChoice,
    ::testing::Values(
        // xterm, linux, rxvt: erase as the form needs it, eight colours.
        TraitsCase{"BceAndColours", kXterm, nullptr, {true, true}},
        // screen, tmux: colours, but an erase leaves the terminal's own colours.
        TraitsCase{"ColoursWithoutBce", kScreen, nullptr, {false, true}},
        // xterm-256color, tmux-256color: more colours change nothing.
        TraitsCase{"ManyColours", TerminalDescription{false, 256}, nullptr, {false, true}},
        // vt100, vt220, xterm-mono: no colours at all.
        TraitsCase{"NoColours", TerminalDescription{false, 0}, nullptr, {false, false}},
        // Fewer colours than the PC palette's backgrounds cannot show the form.
        TraitsCase{"TooFewColours", TerminalDescription{true, 2}, nullptr, {true, false}},
        // A type the database does not know: explicit blanks, colours assumed.
        TraitsCase{"UnknownType", std::nullopt, nullptr, {false, true}},
        // NO_COLOR set to anything asks for no colours, whatever the terminal can do.
        TraitsCase{"NoColorOnBce", kXterm, "1", {true, false}},
        TraitsCase{"NoColorZeroCountsToo", kScreen, "0", {false, false}},
        TraitsCase{"NoColorOnUnknownType", std::nullopt, "yes", {false, false}},
        // NO_COLOR set to the empty text is as if it were not set.
        TraitsCase{"EmptyNoColorIsIgnored", kXterm, "", {true, true}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
