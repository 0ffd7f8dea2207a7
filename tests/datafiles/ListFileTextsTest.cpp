// The settings file and the list files, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "datafiles/ListFileTexts.h"

namespace {

struct SettingsCase {
  LotterySettings settings;
  std::string expected;
};

TEST(ListFileTexts, SettingsFileHoldsTheFiveAnswersAsLines) {
  const SettingsCase cases[] = {
      {{"NEW YORK", 49, 6, "Y", 3}, "NEW YORK\r\n49\r\n6\r\nY\r\n3\r\n"},
      {{"OHIO", 33, 5, "N", 2}, "OHIO\r\n33\r\n5\r\nN\r\n2\r\n"},
      {{"NORTH CAROLINA X", 55, 7, "Y", 4}, "NORTH CAROLINA X\r\n55\r\n7\r\nY\r\n4\r\n"},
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
