// The question table holds together: every field of the settings record is asked for by one
// question, which stores into it exactly what LOTTO.SET then carries, and every question has an
// option of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "datafiles/ListFileTexts.h"
#include "datafiles/LotterySettings.h"
#include "form/AnswerCases.h"
#include "form/Questions.h"
#include "support/QuestionTable.h"
#include "text/TextHelpers.h"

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

// The answers stored through the table become LOTTO.SET's lines, each at its field's place, and
// the form shows each as the tests' table says.
TEST(Questions, StoredAnswersAreWhatTheSettingsFileWrites) {
  for (const questiontable::AnswerSet set : {questiontable::kOhioSet, questiontable::kNewYorkSet}) {
    LotterySettings settings{};
    for (std::size_t i = 0; i < form::kQuestionCount; ++i) {
      const questiontable::GoodAnswer& answer = questiontable::kQuestions[i].*set;
      SCOPED_TRACE(answer.typed);
      const std::optional<ShortText> shown =
          Questions()[i].Accept(Normalise(ShortText(answer.typed)), settings);
      ASSERT_TRUE(shown.has_value());
      EXPECT_EQ(shown->Str(), answer.shown);
    }
    EXPECT_EQ(SettingsFileText(settings), questiontable::SettingsFileOf(set));
  }
}

// A refused answer leaves the record as it was.
TEST(Questions, ARefusedAnswerStoresNothing) {
  const LotterySettings before{
      .StateName = "OHIO", .NumberCount = 33, .PickCount = 5, .BonusDrawn = "N", .MinimumHits = 2};
  for (const answercases::Refusal& refusal : answercases::kRefusals) {
    if (refusal.prompt == answercases::kConfirmation) continue;
    SCOPED_TRACE(refusal.name);
    LotterySettings settings = before;
    EXPECT_FALSE(Questions()[static_cast<std::size_t>(refusal.prompt)].Accept(
        Normalise(ShortText(refusal.answer)), settings));
    EXPECT_EQ(SettingsFileText(settings), SettingsFileText(before));
  }
}

}  // namespace
