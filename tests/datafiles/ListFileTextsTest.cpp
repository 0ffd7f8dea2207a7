// The settings file and the list files, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "datafiles/ListFileTexts.h"
#include "datafiles/LotterySettings.h"
#include "datafiles/TextFileLine.h"

namespace {

struct SettingsCase {
  LotterySettings settings;
  std::string expected;
};

TEST(ListFileTexts, SettingsFileHoldsEachAnswerOnALine) {
  const SettingsCase cases[] = {
      {{.StateName = "NEW YORK",
        .NumberCount = 49,
        .PickCount = 6,
        .BonusDrawn = "Y",
        .MinimumHits = 3},
       "NEW YORK\r\n49\r\n6\r\nY\r\n3\r\n"},
      {{.StateName = "OHIO",
        .NumberCount = 33,
        .PickCount = 5,
        .BonusDrawn = "N",
        .MinimumHits = 2},
       "OHIO\r\n33\r\n5\r\nN\r\n2\r\n"},
      {{.StateName = "NORTH CAROLINA X",
        .NumberCount = 55,
        .PickCount = 7,
        .BonusDrawn = "Y",
        .MinimumHits = 4},
       "NORTH CAROLINA X\r\n55\r\n7\r\nY\r\n4\r\n"},
  };
  for (const auto& [settings, expected] : cases) {
    SCOPED_TRACE(settings.StateName.Str());
    const std::string text = SettingsFileText(settings);
    EXPECT_EQ(text, expected);
    // Always 15 bytes besides the name: 19 for a four-letter name, 31 for sixteen letters.
    EXPECT_EQ(text.size(), settings.StateName.Length() + 15);
  }
  EXPECT_EQ(SettingsFileText(cases[0].settings).size(), 23U);
  EXPECT_EQ(SettingsFileText(cases[1].settings).size(), 19U);
  EXPECT_EQ(SettingsFileText(cases[2].settings).size(), 31U);
}

TEST(ListFileTexts, ListsAreFixed) {
  EXPECT_EQ(DefaultSetText(), "DEFAULT\r\n");
  EXPECT_EQ(DefaultSetText().size(), 9U);
  EXPECT_EQ(SetListText(), "DEFAULT\r\nTICKET1\r\nTICKET2\r\n");
  EXPECT_EQ(SetListText().size(), 27U);
  EXPECT_EQ(WheelListText(), "WHEEL\r\nWHEEL1\r\nWHEEL2\r\n");
  EXPECT_EQ(WheelListText().size(), 23U);
}

}  // namespace

namespace {

TEST(SettingsFields, StoreAValueOfTheFieldsKindAndShowItAsItsLine) {
  LotterySettings settings{};
  StoreSetting(settings, &LotterySettings::StateName, ShortText("OHIO"));
  StoreSetting(settings, &LotterySettings::MinimumHits, std::int16_t{4});
  EXPECT_EQ(settings.StateName, ShortText("OHIO"));
  EXPECT_EQ(settings.MinimumHits, 4);
  EXPECT_EQ(SettingText(settings, &LotterySettings::StateName), "OHIO");
  EXPECT_EQ(SettingText(settings, &LotterySettings::MinimumHits), "4");
}

// A text stored into a number, or the reverse, is a fault of the program, caught before any file.
TEST(SettingsFields, RefuseAValueOfTheOtherKind) {
  LotterySettings settings{
      .StateName = "OHIO", .NumberCount = 33, .PickCount = 5, .BonusDrawn = "N", .MinimumHits = 2};
  EXPECT_THROW(StoreSetting(settings, &LotterySettings::PickCount, ShortText("6")),
               std::logic_error);
  EXPECT_THROW(StoreSetting(settings, &LotterySettings::BonusDrawn, std::int16_t{1}),
               std::logic_error);
  EXPECT_EQ(SettingsFileText(settings), "OHIO\r\n33\r\n5\r\nN\r\n2\r\n");
}

// A file's bytes cut back into lines: every line however it ends, and the first that does not end
// in CR LF.
TEST(SplitTextFileLines, GivesEveryLineAndTheFirstBadLineEnd) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
    std::optional<LineEndFault> fault;
    std::size_t faultLine;
  };
  const Case cases[] = {
      {"", {}, std::nullopt, 0},
      {"DEFAULT\r\n", {"DEFAULT"}, std::nullopt, 0},
      {SetListText(), {"DEFAULT", "TICKET1", "TICKET2"}, std::nullopt, 0},
      {"\r\n\r\n", {"", ""}, std::nullopt, 0},
      {"A\r\nB\nC\n", {"A", "B", "C"}, LineEndFault::kLineFeedAlone, 2},
      {"A\r\nB", {"A", "B"}, LineEndFault::kNoLineEnd, 2},
      {"A\r\nB\r", {"A", "B"}, LineEndFault::kNoLineEnd, 2},
      {"A\nB", {"A", "B"}, LineEndFault::kLineFeedAlone, 1},
      // A CR inside a line is the line's own byte.
      {"A\rB\r\n", {"A\rB"}, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    const TextFileLines split = SplitTextFileLines(c.text);
    EXPECT_EQ(split.lines, c.lines);
    EXPECT_EQ(split.fault, c.fault);
    EXPECT_EQ(split.faultLine, c.faultLine);
  }
}

}  // namespace
