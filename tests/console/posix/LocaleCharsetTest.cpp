// The locale's character sets as the C library's converter knows them: what each set's bytes
// for é and its like become in UTF-8, and what becomes of bytes a set lacks and of characters
// cut between reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/posix/LocaleCharset.h"

namespace {

std::string Converted(const char* codeset, const std::string& bytes) {
  LocaleCharset charset(codeset);
  std::string utf8;
  charset.ToUtf8(bytes, utf8);
  return utf8;
}

TEST(LocaleCharset, TurnsEachSetsBytesIntoUtf8) {
  struct Case {
    const char* codeset;
    std::string bytes;
    std::string utf8;
  };
  const std::vector<Case> cases = {
      {"ISO-8859-1",
       "qu\xe9"
       "bec",
       "qu\xc3\xa9"
       "bec"},
      {"ISO-8859-1", "\xc7\xfc\xa3", "\xc3\x87\xc3\xbc\xc2\xa3"},
      {"ISO-8859-15", "\xa4\xe9", "\xe2\x82\xac\xc3\xa9"},
      {"ISO-8859-2", "\xe8", "\xc4\x8d"},
      {"ISO-8859-5", "\xd0", "\xd0\xb0"},
      {"CP1252", "\x80\xe9", "\xe2\x82\xac\xc3\xa9"},
      {"KOI8-R", "\xc1", "\xd0\xb0"},
      {"KOI8-U", "\xa4", "\xd1\x94"},
      // Escape sequences and control bytes pass as they are in every ASCII-based set.
      {"ISO-8859-1", "\x1b[A\r\x7f\x1bOM", "\x1b[A\r\x7f\x1bOM"},
      {"KOI8-R", "\x1b]11;rgb:0/0/0\x07", "\x1b]11;rgb:0/0/0\x07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.codeset) + " " + c.bytes);
    LocaleCharset charset(c.codeset);
    EXPECT_FALSE(charset.IsUtf8());
    EXPECT_EQ(Converted(c.codeset, c.bytes), c.utf8);
  }
}

TEST(LocaleCharset, TakesUtf8AndTheCLocaleAsTheyAre) {
  // Under the C/POSIX locale valid UTF-8 stays UTF-8, as tmux and many terminals send it there;
  // a set the converter does not know is read as UTF-8 too.
  for (const char* codeset : {"UTF-8", "utf8", "ANSI_X3.4-1968", "US-ASCII", "", "NO-SUCH-SET"}) {
    SCOPED_TRACE(codeset);
    EXPECT_TRUE(LocaleCharset(codeset).IsUtf8());
    EXPECT_EQ(Converted(codeset,
                        "qu\xc3\xa9"
                        "bec\xe9"),
              "qu\xc3\xa9"
              "bec\xe9");
  }
}

TEST(LocaleCharset, DropsAByteTheSetLacksAndKeepsWhatFollows) {
  // 0x81 and 0x8d are undefined in CP1252.
  EXPECT_EQ(Converted("CP1252",
                      "a\x81"
                      "b\x8d\xe9"),
            "ab\xc3\xa9");
}

TEST(LocaleCharset, KeepsACharacterCutBetweenReadsForTheNext) {
  LocaleCharset charset("EUC-JP");
  std::string utf8;
  // HIRAGANA LETTER A is A4 A2 in EUC-JP.
  charset.ToUtf8("x\xa4", utf8);
  EXPECT_EQ(utf8, "x");
  charset.ToUtf8("\xa2y", utf8);
  EXPECT_EQ(utf8, "x\xe3\x81\x82y");
}

}  // namespace
