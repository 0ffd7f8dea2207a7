// LOTTO.SET's lines judged by the form's rules: valid exactly when the line is what the form
// stores for an answer it takes, so that a check and the form never disagree.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "datafiles/ListFileTexts.h"
#include "datafiles/TextFileLine.h"
#include "form/SettingsLines.h"

namespace form {
namespace {

// Each record goes out through SettingsFileText and back through SplitTextFileLines, and line i is
// judged by question i, so the order of the file's lines is checked against the order of the
// question table as well.
TEST(SettingsLines, EveryLineAFileTheProgramWritesHoldsIsValid) {
  // The records stand at edges that the refusals in the next test pass by one: 33 and 55 numbers
  // against 32 and 56, seven picks against eight, a sixteen-character name against seventeen, and
  // OHIO's four letters against NEW's three.
  const LotterySettings written[] = {
      {.StateName = "NEW YORK",
       .NumberCount = 49,
       .PickCount = 6,
       .BonusDrawn = "Y",
       .MinimumHits = 3},
      {.StateName = "OHIO", .NumberCount = 33, .PickCount = 5, .BonusDrawn = "N", .MinimumHits = 2},
      {.StateName = "SIXTEEN CHARS OK",
       .NumberCount = 55,
       .PickCount = 7,
       .BonusDrawn = "Y",
       .MinimumHits = 4},
      // An accented letter as its PC byte.
      {.StateName = "QU\x82"
                    "BEC",
       .NumberCount = 40,
       .PickCount = 6,
       .BonusDrawn = "N",
       .MinimumHits = 3},
  };
  for (const LotterySettings& settings : written) {
    const TextFileLines lines = SplitTextFileLines(SettingsFileText(settings));
    // Fatal, because the loop indexes the lines up to kQuestionCount and a shorter split would be
    // read past its end.
    ASSERT_EQ(lines.lines.size(), kQuestionCount);
    for (std::size_t i = 0; i < kQuestionCount; ++i) {
      SCOPED_TRACE(lines.lines[i]);
      const JudgedLine judged = JudgeSettingsLine(Questions()[i], lines.lines[i]);
      EXPECT_EQ(judged.verdict, LineVerdict::kValid);
    }
  }
}

TEST(SettingsLines, ALineTheFormWouldNotHaveWrittenSaysWhy) {
  struct Case {
    std::size_t question;
    std::string line;
    LineVerdict verdict;
    std::string stored;
  };
  // A line is kNotAsStored when the form would take it but store other bytes, as "3 " becomes "3";
  // kRefused when the form takes no such answer, as "049"; and kUntypeable when it holds a control
  // byte such as a tab.
  const Case cases[] = {
      {0, "NEW", LineVerdict::kRefused, ""},
      {0, "SEVENTEEN CHARSXX", LineVerdict::kRefused, ""},
      {0, "", LineVerdict::kRefused, ""},
      {0, "new york", LineVerdict::kNotAsStored, "NEW YORK"},
      {0, " NEW YORK", LineVerdict::kNotAsStored, "NEW YORK"},
      {0, "NEW\x01YORK", LineVerdict::kUntypeable, ""},
      {0, "NEW\tYORK", LineVerdict::kUntypeable, ""},
      {1, "56", LineVerdict::kRefused, ""},
      {1, "32", LineVerdict::kRefused, ""},
      {1, "049", LineVerdict::kRefused, ""},
      {1, "+49", LineVerdict::kRefused, ""},
      {2, "05", LineVerdict::kRefused, ""},
      {2, "8", LineVerdict::kRefused, ""},
      {3, "YES", LineVerdict::kNotAsStored, "Y"},
      {3, "n", LineVerdict::kNotAsStored, "N"},
      {3, "MAYBE", LineVerdict::kRefused, ""},
      {4, "1", LineVerdict::kRefused, ""},
      {4, "3 ", LineVerdict::kNotAsStored, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.question) + ": \"" + c.line + "\"");
    const JudgedLine judged = JudgeSettingsLine(Questions().at(c.question), c.line);
    EXPECT_EQ(judged.verdict, c.verdict);
    // The stored text is compared for this verdict alone, so the empty strings in the other rows
    // assert nothing.
    if (c.verdict == LineVerdict::kNotAsStored) {
      EXPECT_EQ(judged.stored.Str(), c.stored);
    }
  }
}

}  // namespace
}  // namespace form
