// The narrow strings and UTF-16 through the ANSI code page: names and messages in plain ASCII
// go both ways unchanged, and a character the code page lacks never becomes a look-alike.
#include <gtest/gtest.h>

#include <string>

#include "system/windows/WideText.h"

namespace {

TEST(WideText, AsciiGoesBothWaysUnchanged) {
  for (const std::string text : {"", "LOTTO.SET", ".lotto-setup-tmp.TICKET1.LOT.4711",
                                 R"(Z:\tmp\lotto dir\)", "Access denied"}) {
    SCOPED_TRACE(text);
    const std::wstring wide = WideFromNarrow(text);
    EXPECT_EQ(wide, std::wstring(text.begin(), text.end()));
    EXPECT_EQ(NarrowFromWide(wide), text);
  }
}

TEST(WideText, ACharacterTheCodePageLacksIsNoLookAlike) {
  // Fullwidth digits would "best fit" to 1 and 2, making a temporary's name out of another one.
  const std::string narrow = NarrowFromWide(L".lotto-setup-tmp.LOTTO.SET.\xFF11\xFF12");
  EXPECT_EQ(narrow.find("SET.12"), std::string::npos) << narrow;
  EXPECT_EQ(narrow.rfind(".lotto-setup-tmp.LOTTO.SET.", 0), 0U) << narrow;
}

}  // namespace
