// ComposeAttribute: the PC attribute each foreground and background gives, and the arguments
// that give none.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/TextAttribute.h"

namespace {

// A foreground from 16 up is a colour less 16 with the attribute's top bit set: 20 on 3 is 0x80 +
// 0x30 + 0x04 = 0xB4.
TEST(ComposeAttribute, GivesThePcAttribute) {
  struct Row {
    std::int16_t foreground;
    std::int16_t background;
    TextAttribute attribute;
  };
  for (const Row& row :
       {Row{7, 0, 0x07}, Row{14, 0, 0x0E}, Row{0, 7, 0x70}, Row{11, 0, 0x0B}, Row{15, 0, 0x0F},
        Row{16, 0, 0x80}, Row{31, 7, 0xFF}, Row{0, 0, 0x00}, Row{20, 3, 0xB4}}) {
    SCOPED_TRACE(std::to_string(row.foreground) + "," + std::to_string(row.background));
    // Preset to a value no row expects, so a call that returns true without writing fails here.
    TextAttribute attribute = 0x42;
    EXPECT_TRUE(ComposeAttribute(row.foreground, row.background, attribute));
    EXPECT_EQ(attribute, row.attribute);
  }
}

TEST(ComposeAttribute, RefusesArgumentsOutOfRange) {
  struct Row {
    std::int16_t foreground;
    std::int16_t background;
  };
  // Each row breaks one limit; 32 and 8 are one past the 31 and 7 accepted above.
  for (const Row& row : {Row{8, 8}, Row{32, 0}, Row{-1, 0}, Row{0, -1}, Row{7, 8},
                         Row{INT16_MIN, 0}, Row{0, INT16_MAX}}) {
    SCOPED_TRACE(std::to_string(row.foreground) + "," + std::to_string(row.background));
    TextAttribute attribute = 0x42;
    EXPECT_FALSE(ComposeAttribute(row.foreground, row.background, attribute));
    // A refused call leaves the caller's attribute untouched.
    EXPECT_EQ(attribute, 0x42);
  }
}

}  // namespace
