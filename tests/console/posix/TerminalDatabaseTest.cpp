// What this system's terminal database says of the terminal types users have, through the
// library the console asks. The entries come from the terminfo base package every Debian system
// has; a row whose entry is missing here is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "console/posix/TerminalDatabase.h"

namespace {

struct DatabaseCase {
  const char* type;
  std::optional<TerminalDescription> expected;
};

// Shown in test listings as the type.
void PrintTo(const DatabaseCase& row, std::ostream* out) {
  *out << (row.type == nullptr ? "(unset)" : row.type);
}

bool HasEntry(const std::string& type) {
  const std::array<std::filesystem::path, 3> databases = {"/lib/terminfo", "/usr/share/terminfo",
                                                          "/etc/terminfo"};
  return std::ranges::any_of(databases, [&](const std::filesystem::path& database) {
    return std::filesystem::exists(database / type.substr(0, 1) / type);
  });
}

class TerminalDatabase : public ::testing::TestWithParam<DatabaseCase> {};

TEST_P(TerminalDatabase, TellsBackgroundColourEraseAndColours) {
  const DatabaseCase& row = GetParam();
  if (row.expected && !HasEntry(row.type)) {
    GTEST_SKIP() << "no terminfo entry for " << row.type << " on this system";
  }
  EXPECT_EQ(DescribeTerminal(row.type), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Types, TerminalDatabase,
                         ::testing::Values(
                             // Terminals that erase in the background colour last set.
                             DatabaseCase{"xterm", TerminalDescription{true, 8}},
                             DatabaseCase{"xterm-256color", TerminalDescription{true, 256}},
                             DatabaseCase{"linux", TerminalDescription{true, 8}},
                             DatabaseCase{"rxvt", TerminalDescription{true, 8}},
                             // Those that erase in their own colours.
                             DatabaseCase{"screen", TerminalDescription{false, 8}},
                             DatabaseCase{"tmux-256color", TerminalDescription{false, 256}},
                             DatabaseCase{"ansi", TerminalDescription{false, 8}},
                             // Those without colours.
                             DatabaseCase{"vt100", TerminalDescription{false, 0}},
                             DatabaseCase{"vt220", TerminalDescription{false, 0}},
                             DatabaseCase{"xterm-mono", TerminalDescription{false, 0}},
                             // No entry: nothing, and nothing printed.
                             DatabaseCase{"lotto-no-such-terminal", std::nullopt},
                             DatabaseCase{"", std::nullopt}, DatabaseCase{nullptr, std::nullopt}),
                         [](const auto& row) {
                           std::string name = row.param.type == nullptr ? "Unset" : row.param.type;
                           if (name.empty()) name = "Empty";
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
