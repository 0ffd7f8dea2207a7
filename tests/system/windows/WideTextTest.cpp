// The narrow strings and UTF-16 through UTF-8: plain ASCII goes both ways unchanged, and so does
// every letter a Windows folder name may hold, whatever the system's ANSI code page is.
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

TEST(WideText, LettersOutsideEveryAnsiCodePageGoBothWaysUnchanged) {
  const struct {
    std::string narrow;
    std::wstring wide;
  } cases[] = {
      {"\xCE\xA9mega", L"\x03A9mega"},                // Greek: best fit made it "Omega"
      {"\xC5\x81ukasz", L"\x0141ukasz"},              // Polish, outside code page 1252
      {"\xE6\x97\xA5\xE6\x9C\xAC", L"\x65E5\x672C"},  // CJK
      {"caf\xC3\xA9", L"caf\x00E9"},                  // in 1252, but not as one byte here
      {"\xF0\x9F\x8E\xB2", L"\xD83C\xDFB2"},          // outside the BMP: a surrogate pair
      {"\xEF\xBC\x91\xEF\xBC\x92", L"\xFF11\xFF12"},  // fullwidth digits stay fullwidth
  };
  for (const auto& [narrow, wide] : cases) {
    SCOPED_TRACE(narrow);
    EXPECT_EQ(WideFromNarrow(narrow), wide);
    EXPECT_EQ(NarrowFromWide(wide), narrow);
  }
}

TEST(WideText, BrokenTextBecomesTheReplacementCharacterNotAnotherName) {
  // A byte of code page 1252 in place of UTF-8: how much after it goes with it differs between
  // systems, but it never becomes a letter.
  const std::wstring wide = WideFromNarrow("a\xE9z");
  EXPECT_EQ(wide.substr(0, 2), L"a\xFFFD");
  EXPECT_EQ(wide.find(L'\x00E9'), std::wstring::npos);
  EXPECT_EQ(NarrowFromWide(std::wstring(L"a\xD800z")), "a\xEF\xBF\xBDz");
}

}  // namespace
