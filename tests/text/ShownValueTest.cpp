// Values shown in messages: the user's own letters as they are, only control characters and
// bytes that are not text escaped, and a long value cut by characters, never inside an escape
// or between a letter and its mark.
#include <gtest/gtest.h>

#include <string>

#include "text/ShownValue.h"

namespace {

// Compares ShownValue and QuotedValue with the exact bytes expected for tables of inputs. The
// first table settles what is escaped, the second where a long value is cut. Times builds long
// inputs by repeating one UTF-8 piece, so its count is in pieces while the string's size is in
// bytes.
std::string Times(int count, const std::string& piece) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// Spelled as UTF-8 bytes, so the text does not depend on the source character set the compiler
// assumes.
const std::string kEAcute = "\xc3\xa9";
const std::string kEuro = "\xe2\x82\xac";
const std::string kCombiningAcute = "\xcc\x81";

TEST(ShownValue, ShowsLettersAsTheyAreAndEscapesOnlyControlsAndBytesThatAreNotText) {
  struct Case {
    const char* why;
    std::string value;
    std::string shown;
  };
  const Case cases[] = {
      {"ASCII", "new york", "new york"},
      {"nothing", "", ""},
      {"accented letters, the euro and an emoji",
       "caf" + kEAcute + " " + kEuro + "\xf0\x9f\x8e\xb0",
       "caf" + kEAcute + " " + kEuro + "\xf0\x9f\x8e\xb0"},
      {"Greek, Cyrillic and Chinese", "\xce\xb8\xd0\x96\xe5\x8c\x97",
       "\xce\xb8\xd0\x96\xe5\x8c\x97"},
      {"a decomposed letter", "e" + kCombiningAcute, "e" + kCombiningAcute},
      {"a line end and a tab", "a\nb\tc", "a\\x0ab\\x09c"},
      {"Esc, which would act on the terminal", "\x1b[2J", "\\x1b[2J"},
      {"DEL", "\x7f", "\\x7f"},
      {"NUL", std::string(1, '\0'), "\\x00"},
      {"an 8-bit control",
       "\xc2\x9b"
       "31m",
       "\\u009b31m"},
      {"NEL", "\xc2\x85", "\\u0085"},
      {"a byte that is never UTF-8", "a\xff", "a\\xff"},
      {"a cut character", "a\xe2\x82", "a\\xe2\\x82"},
      {"an overlong form", "\xc0\xaf", "\\xc0\\xaf"},
      {"an escaped byte shows as the byte it carries", "caf\xed\xb3\xa9", "caf\\xe9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(ShownValue(c.value), c.shown);
    EXPECT_EQ(QuotedValue(c.value), "\"" + c.shown + "\"");
  }
}

TEST(ShownValue, CutsALongValueAtSixtyCharactersNotBytes) {
  struct Case {
    const char* why;
    std::string value;
    std::string shown;
  };
  // Past 60 shown characters, 57 are left for text and 3 for the dots. An escape counts as the
  // four characters it shows: 55 letters and \x01 make 59, over 57, so the whole escape goes and
  // 55 letters remain. After 56 letters, e is the 57th and its mark takes no room, so both stay.
  const Case cases[] = {
      {"sixty characters are shown whole", std::string(60, 'a'), std::string(60, 'a')},
      {"sixty-one are cut to fifty-seven and the mark", std::string(61, 'a'),
       std::string(57, 'a') + "..."},
      {"forty two-byte letters are forty characters", Times(40, kEAcute), Times(40, kEAcute)},
      {"sixty two-byte letters too", Times(60, kEAcute), Times(60, kEAcute)},
      {"seventy two-byte letters are cut by characters", Times(70, kEAcute),
       Times(57, kEAcute) + "..."},
      {"seventy three-byte signs", Times(70, kEuro), Times(57, kEuro) + "..."},
      {"a combining mark takes no room", Times(60, "e" + kCombiningAcute),
       Times(60, "e" + kCombiningAcute)},
      {"a letter keeps its mark", std::string(56, 'a') + "e" + kCombiningAcute + "bbbbbbbb",
       std::string(56, 'a') + "e" + kCombiningAcute + "..."},
      {"a letter that does not fit leaves with its mark",
       std::string(57, 'a') + "e" + kCombiningAcute + "bbbbbbbb", std::string(57, 'a') + "..."},
      {"an escape is never cut in two", std::string(55, 'a') + "\x01" + "bbbbbbbbb",
       std::string(55, 'a') + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(ShownValue(c.value), c.shown);
  }
}

}  // namespace
