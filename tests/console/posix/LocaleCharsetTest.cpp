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

// The sets whose converters hold a character back until the next byte, to compose it with what
// follows: TCVN5712-1, CP1258 and CP1255 a letter before its combining mark, TSCII a Tamil
// vowel sign before the consonant it is written before (every set the C library converts was
// tried byte by byte for one that gives nothing until the next). The last character of a read
// or of a text must still come out, and so must one that stands before a byte the set lacks.
TEST(LocaleCharset, GivesTheLetterAComposingSetHoldsBack) {
  struct Case {
    const char* codeset;
    std::string bytes;
    std::string utf8;
  };
  const std::vector<Case> cases = {
      {"TCVN5712-1", "OHIO", "OHIO"},
      {"CP1258", "OHIO", "OHIO"},
      {"CP1255", "OHIO", "OHIO"},
      // The vowel sign E (A6), last.
      {"TSCII", "a\xa6", "a\xe0\xaf\x86"},
      // u and e, each with the combining acute (B3 in TCVN5712-1), in one read: ú and é.
      {"TCVN5712-1",
       "qu\xb3"
       "e\xb3",
       "q\xc3\xba\xc3\xa9"},
      // 0x81 is no character of CP1258 nor of CP1255.
      {"CP1258",
       "a\x81"
       "b",
       "ab"},
      {"CP1255", "a\x81", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.codeset) + " " + c.bytes);
    EXPECT_EQ(Converted(c.codeset, c.bytes), c.utf8);
  }
  // A read ends with a letter: it shows now, and the mark of the next read comes after it.
  LocaleCharset charset("TCVN5712-1");
  std::string utf8;
  charset.ToUtf8("e", utf8);
  EXPECT_EQ(utf8, "e");
  charset.ToUtf8("\xb3", utf8);
  EXPECT_EQ(utf8, "e\xcc\x81");
}

}  // namespace

namespace {

// A whole text comes in with nothing lost: a byte that is no character of the set becomes an
// escaped byte (U+DC80 + the byte less 0x80), which goes back out as the byte it was.
TEST(LocaleCharset, DecodesAWholeTextKeepingBytesThatAreNoCharacterAsEscapedBytes) {
  struct Case {
    const char* codeset;
    std::string bytes;
    std::string utf8;
  };
  const std::vector<Case> cases = {
      {"ISO-8859-1", "caf\xe9", "caf\xc3\xa9"},
      {"ISO-8859-1", "\x85", "\xc2\x85"},
      {"KOI8-R", "\xcd\xcf\xd3\xcb\xd7\xc1", "\xd0\xbc\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0"},
      {"CP1252", "a\x81z", "a\xed\xb2\x81z"},
      {"ISO-8859-3", "\xa5", "\xed\xb2\xa5"},
      {"EUC-JP", "x\xa4", "x\xed\xb2\xa4"},
      {"UTF-8", "caf\xc3\xa9", "caf\xc3\xa9"},
      {"UTF-8", "caf\xe9", "caf\xed\xb3\xa9"},
      {"UTF-8", "\xc3", "\xed\xb3\x83"},
      // Bytes that look like an escaped byte are not text: each of them is escaped.
      {"UTF-8", "\xed\xb3\xa9", "\xed\xb3\xad\xed\xb2\xb3\xed\xb2\xa9"},
      {"ANSI_X3.4-1968", "\xe2\x82\xac\xff", "\xe2\x82\xac\xed\xb3\xbf"},
      // The letter a composing set's converter holds back at the end, and before a byte it lacks.
      {"TCVN5712-1", "OHIO", "OHIO"},
      {"CP1258",
       "a\x81"
       "b",
       "a\xed\xb2\x81"
       "b"},
      {"CP1255", "a\x81", "a\xed\xb2\x81"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.codeset) + " " + c.bytes);
    LocaleCharset charset(c.codeset);
    EXPECT_EQ(charset.Decoded(c.bytes), c.utf8);
    EXPECT_EQ(charset.Encoded(charset.Decoded(c.bytes)), c.bytes) << "and back, byte for byte";
  }
}

TEST(LocaleCharset, EncodesForTheTerminalWithAStandInForWhatTheSetLacks) {
  struct Case {
    const char* codeset;
    std::string utf8;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"ISO-8859-1", "caf\xc3\xa9", "caf\xe9"},
      {"ISO-8859-1", "\xe2\x82\xac uro", "? uro"},
      {"ISO-8859-1", "\xe2\x95\x94\xe2\x95\x90", "??"},
      {"ISO-8859-15", "\xe2\x82\xac", "\xa4"},
      {"KOI8-R", "\xe2\x95\x94\xe2\x94\x80", "\xa5\x80"},
      {"KOI8-R", "\xc3\xa9t\xc3\xa9", "?t?"},
      {"KOI8-R", "\xd0\x96", "\xf6"},
      {"ISO-8859-1", "\x1b[2J\r\n\a", "\x1b[2J\r\n\a"},
      {"ISO-8859-1", "a\xff", "a?"},
      {"UTF-8", "caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
      {"UTF-8", "caf\xed\xb3\xa9", "caf\xe9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.codeset) + " " + c.utf8);
    LocaleCharset charset(c.codeset);
    EXPECT_EQ(charset.Encoded(c.utf8), c.bytes);
  }
}

}  // namespace
