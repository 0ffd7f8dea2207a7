// The question table holds together: every field of the settings record is asked for by one
// question, which stores into it exactly what LOTTO.SET then carries, and every question has an
// option of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "datafiles/ListFileTexts.h"
#include "datafiles/LotterySettings.h"
#include "form/Questions.h"

namespace {

using form::Questions;

TEST(Questions, AskForEveryFieldOfTheRecordOnce) {
  for (const SettingsField field : kSettingsFileFields) {
    const auto asking = std::count_if(Questions().begin(), Questions().end(),
                                      [&](const form::Question& q) { return q.field == field; });
    EXPECT_EQ(asking, 1) << "field " << field.index();
  }
}

TEST(Questions, EachHasALongOptionOfItsOwn) {
  std::set<std::string_view> options;
  for (const form::Question& question : Questions()) {
    EXPECT_TRUE(question.option.starts_with("--")) << question.option;
    EXPECT_TRUE(options.insert(question.option).second) << question.option << " twice";
  }
}

// The answers stored through the table become LOTTO.SET's lines, each at its field's place.
TEST(Questions, StoredAnswersAreWhatTheSettingsFileWrites) {
  const char* const answers[] = {"NEW YORK", "49", "6", "YES", "3"};
  LotterySettings settings;
  for (std::size_t i = 0; i < form::kQuestionCount; ++i) {
    ASSERT_TRUE(Questions()[i].Accept(ShortText(answers[i]), settings)) << answers[i];
  }
  EXPECT_EQ(SettingsFileText(settings), "NEW YORK\r\n49\r\n6\r\nY\r\n3\r\n");
}

// A refused answer leaves the record as it was.
TEST(Questions, ARefusedAnswerStoresNothing) {
  const char* const refused[] = {"NY", "56", "8", "MAYBE", "1"};
  const LotterySettings before{"OHIO", 33, 5, "N", 2};
  for (std::size_t i = 0; i < form::kQuestionCount; ++i) {
    LotterySettings settings = before;
    EXPECT_FALSE(Questions()[i].Accept(ShortText(refused[i]), settings)) << refused[i];
    EXPECT_EQ(SettingsFileText(settings), SettingsFileText(before)) << refused[i];
  }
}

}  // namespace
