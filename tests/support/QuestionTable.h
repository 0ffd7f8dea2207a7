// The form's questions as a user meets them, written out once for every test and the benchmark:
// where each stands, its prompt, the name the plain dialogue repeats its answer under, the option
// that gives it and what that takes, the usage's example of the option, and two sets of answers
// it takes. The rows are written here by hand, not read from the program, so that the tests hold
// the program against them; but there is a row for every question the program asks, or this
// does not compile, and so does every list of answers that lacks one (Answers).
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "form/Questions.h"

namespace questiontable {

// One answer a question takes: as typed, as the form shows it once taken (a yes or no three
// columns wide), and as its line of LOTTO.SET holds it.
struct GoodAnswer {
  std::string_view typed;
  std::string_view shown;
  std::string_view stored;
};

struct QuestionRow {
  std::string_view name;     // in test names and traces: "StateName"
  int row;                   // counted from 1, as the form counts
  std::string_view prompt;   // from kPromptColumn; the answer starts right behind it
  std::string_view label;    // the plain dialogue's name for the answer: "STATE NAME"
  std::string_view option;   // the option that gives the answer instead: "--state"
  std::string_view accepts;  // what a refusal of the option says it takes: "4 to 16 characters"
  std::string_view example;  // the usage's example of the option: "--state \"new york\""
  GoodAnswer ohio;           // the plain set: OHIO, 49, 6, N, 3
  // The set the six-picks golden files are written from, typed with the blanks and the lower
  // case the form cleans up.
  GoodAnswer newYork;
};

inline constexpr int kPromptColumn = 10;
inline constexpr int kAnswerColumn = 47;

inline constexpr auto kQuestions = std::to_array<QuestionRow>({
    {.name = "StateName",
     .row = 6,
     .prompt = "ENTER STATE NAME FOR LOTTERY       : ",
     .label = "STATE NAME",
     .option = "--state",
     .accepts = "4 to 16 characters",
     .example = "--state \"new york\"",
     .ohio = {"OHIO", "OHIO", "OHIO"},
     .newYork = {"  new york ", "NEW YORK", "NEW YORK"}},
    {.name = "NumberCount",
     .row = 8,
     .prompt = "HOW MANY NUMBERS IN LOTTERY (33-55): ",
     .label = "NUMBERS",
     .option = "--numbers",
     .accepts = "a number from 33 to 55",
     .example = "--numbers 49",
     .ohio = {"49", "49", "49"},
     .newYork = {"49", "49", "49"}},
    {.name = "PickCount",
     .row = 10,
     .prompt = "HOW MANY #`s DO YOU PICK (5-7)     : ",
     .label = "PICKS",
     .option = "--picks",
     .accepts = "a number from 5 to 7",
     .example = "--picks 6",
     .ohio = {"6", "6", "6"},
     .newYork = {"6", "6", "6"}},
    {.name = "Bonus",
     .row = 12,
     .prompt = "IS A BONUS NUMBER DRAWN (Y/N) ?    : ",
     .label = "BONUS NUMBER",
     .option = "--bonus",
     .accepts = "Y or N",
     .example = "--bonus yes",
     .ohio = {"N", "No ", "N"},
     .newYork = {"yes", "Yes", "Y"}},
    {.name = "MinimumHits",
     .row = 14,
     .prompt = "HOW MANY MINIMUM HITS FOR WIN (2-4): ",
     .label = "MINIMUM HITS",
     .option = "--hits",
     .accepts = "a number from 2 to 4",
     .example = "--hits 3",
     .ohio = {"3", "3", "3"},
     .newYork = {"3", "3", "3"}},
});
inline constexpr int kQuestionCount = static_cast<int>(kQuestions.size());
static_assert(kQuestions.size() == form::kQuestionCount,
              "the tests' table needs a row for every question the form asks");

// The confirmation, asked after the last question. Where a step is counted, it is the step after
// the questions.
inline constexpr int kConfirmation = kQuestionCount;
inline constexpr int kConfirmColumn = 20;
inline constexpr int kConfirmRow = 18;
inline constexpr int kConfirmAnswerColumn = 43;
inline constexpr std::string_view kConfirmPrompt = "  IS THIS OK (Y/N) ? : ";
inline constexpr std::string_view kConfirmAccepts = "Y or N";

inline constexpr std::string_view kHeader = " ZAV LOTTO SETUP ";
inline constexpr std::string_view kCreatingFiles = "CREATING FILES..";

// The index of the question of that name, for a test of one question; a name that is not in
// the table does not compile.
consteval int IndexOf(std::string_view name) {
  for (int i = 0; i < kQuestionCount; ++i) {
    if (kQuestions.at(static_cast<std::size_t>(i)).name == name) return i;
  }
  throw std::out_of_range("no question of that name");
}

// The prompt of `step`: a question's, or the confirmation's.
constexpr std::string_view PromptOf(int step) {
  return step == kConfirmation ? kConfirmPrompt
                               : kQuestions.at(static_cast<std::size_t>(step)).prompt;
}

// The prompt of `step` as a row of the screen shows it while nothing is typed: without the blank
// behind it.
constexpr std::string_view ShownPrompt(int step) {
  const std::string_view prompt = PromptOf(step);
  return prompt.substr(0, prompt.find_last_not_of(' ') + 1);
}

// The words of `step`'s prompt up to its first run of blanks, as a terminal receives them in one
// piece: the form's renderer moves the cursor over a run of blanks rather than write it.
constexpr std::string_view PromptWords(int step) {
  std::string_view words = ShownPrompt(step);
  words.remove_prefix(std::min(words.find_first_not_of(' '), words.size()));
  return words.substr(0, words.find("  "));
}

// One of the table's sets of answers.
using AnswerSet = GoodAnswer QuestionRow::*;
inline constexpr AnswerSet kOhioSet = &QuestionRow::ohio;
inline constexpr AnswerSet kNewYorkSet = &QuestionRow::newYork;

// A set's answers as typed, one for each question in order, then the lines of `after`.
inline std::vector<std::string> TypedAnswers(AnswerSet set, std::vector<std::string> after = {}) {
  std::vector<std::string> typed;
  typed.reserve(kQuestions.size() + after.size());
  for (const QuestionRow& question : kQuestions) typed.emplace_back((question.*set).typed);
  typed.insert(typed.end(), after.begin(), after.end());
  return typed;
}

// Each question's prompt with a set's answer as the form shows it (the way `--check` reports
// LOTTO.SET), then the lines of `after`.
inline std::vector<std::string> ShownSettings(AnswerSet set, std::vector<std::string> after = {}) {
  std::vector<std::string> lines;
  lines.reserve(kQuestions.size() + after.size());
  for (const QuestionRow& question : kQuestions) {
    lines.push_back(std::string(question.prompt).append((question.*set).shown));
  }
  lines.insert(lines.end(), after.begin(), after.end());
  return lines;
}

// LOTTO.SET as a set's answers make it, with the line of question `changed` (when there is
// one) holding `stored` instead.
inline std::string SettingsFileOf(AnswerSet set, int changed = -1, std::string_view stored = {}) {
  std::string file;
  for (int i = 0; i < kQuestionCount; ++i) {
    file.append(i == changed ? stored : (kQuestions.at(static_cast<std::size_t>(i)).*set).stored)
        .append("\r\n");
  }
  return file;
}

// An answer for each question, as typed, in the order they are asked. It is made from exactly
// one text for each question, so that a list written for fewer questions does not compile.
class Answers {
 public:
  // Not explicit: a braced list of the answers is the way to write one.
  template <typename... Typed>
  Answers(const Typed&... typed)  // NOLINT(google-explicit-constructor)
      requires(sizeof...(Typed) == form::kQuestionCount &&
               (std::convertible_to<const Typed&, std::string_view> && ...))
      : typed_{std::string(std::string_view(typed))...} {}
  explicit Answers(AnswerSet set) {
    for (std::size_t i = 0; i < typed_.size(); ++i) typed_[i] = (kQuestions[i].*set).typed;
  }

  [[nodiscard]] const std::string& operator[](std::size_t question) const {
    return typed_.at(question);
  }
  [[nodiscard]] const std::string& at(std::size_t question) const { return typed_.at(question); }
  [[nodiscard]] auto begin() const { return typed_.begin(); }
  [[nodiscard]] auto end() const { return typed_.end(); }

 private:
  std::array<std::string, form::kQuestionCount> typed_;
};

// The command line that gives `answers` as options: each question's option, then its answer.
inline std::vector<std::string> AnswerOptions(const Answers& answers) {
  std::vector<std::string> arguments;
  arguments.reserve(2 * kQuestions.size());
  for (std::size_t i = 0; i < kQuestions.size(); ++i) {
    arguments.emplace_back(kQuestions[i].option);
    arguments.push_back(answers[i]);
  }
  return arguments;
}

// The command line that gives a set's answers as options, with question `changed` (when there is
// one) answered `typed` instead.
inline std::vector<std::string> AnswerOptions(AnswerSet set, int changed = -1,
                                              std::string_view typed = {}) {
  std::vector<std::string> arguments = AnswerOptions(Answers(set));
  if (changed >= 0) arguments.at(2 * static_cast<std::size_t>(changed) + 1) = typed;
  return arguments;
}

// A whole pass of the form as lines: an answer for each question, then the confirmation.
inline std::vector<std::string> Pass(const Answers& answers, std::string_view confirmation) {
  std::vector<std::string> lines(answers.begin(), answers.end());
  lines.emplace_back(confirmation);
  return lines;
}

}  // namespace questiontable
