// ShortText's limit of 255 characters, which every helper and the form rely on instead of
// checking lengths themselves.
#include <gtest/gtest.h>

#include <string>

#include "text/ShortText.h"

namespace {

// Fills ShortText past its limit by construction, assignment and appending, and checks that the
// surplus is dropped from the end without an error. The last test checks that the content is
// counted by length, not ended by a zero byte.
TEST(ShortText, KeepsTheFirst255CharactersOfALongerText) {
  const std::string longer = std::string(255, 'a') + "bcd";
  struct Case {
    const char* name;
    ShortText text;
  };
  const Case cases[] = {
      {"from a view", ShortText(std::string_view(longer))},
      {"from a C string", ShortText(longer.c_str())},
      {"assigned",
       [&] {
         ShortText text("short");
         text = std::string_view(longer);
         return text;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.text.Length(), 255u);
    EXPECT_EQ(c.text.Str(), std::string(255, 'a'));
  }
}

TEST(ShortText, AppendStopsWhenFull) {
  ShortText text(std::string(250, 'x'));
  // Five places are left after 250, so 12345 goes in and 6789 is lost.
  text.Append("123456789");
  EXPECT_EQ(text.Str(), std::string(250, 'x') + "12345");
  text.Append('!');
  EXPECT_EQ(text.Length(), 255u);
  EXPECT_EQ(text[254], '5');
}

TEST(ShortText, KeepsZeroBytesAndHighCharacters) {
  // The explicit 3 is needed: without it the view would end at the zero byte.
  const ShortText text(std::string_view("a\0\xff", 3));
  EXPECT_EQ(text.Length(), 3u);
  EXPECT_EQ(text[1], '\0');
  // Where char is signed, 0xFF reads as -1, hence the cast.
  EXPECT_EQ(static_cast<unsigned char>(text[2]), 0xFFu);
}

}  // namespace
