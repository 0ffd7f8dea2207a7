// The fixture the terminal tests share: one tmux session per test, started on demand and killed
// in TearDown, skipped where tmux is missing; the form's first prompts and a way through it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TmuxSession.h"
#include "support/QuestionTable.h"

inline constexpr std::string_view kFirstPrompt = questiontable::PromptWords(0);
inline constexpr std::string_view kSecondPrompt = questiontable::PromptWords(1);

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
  void TearDown() override { session_.reset(); }

  // Starts lotto-setup (or `options.command` when given) in a fresh session.
  TmuxSession& Start(TmuxOptions options = {}) {
    if (options.command.empty()) options.command = {LOTTO_SETUP_PATH};
    session_ = std::make_unique<TmuxSession>(std::move(options));
    return *session_;
  }

  std::unique_ptr<TmuxSession> session_;
};

// Answers every question with the plain set's answer and confirms, waiting for each prompt
// before typing.
inline void AnswerTheForm(const TmuxSession& session) {
  const std::vector<std::string> answers =
      questiontable::TypedAnswers(questiontable::kOhioSet, {"Y"});
  for (int step = 0; step <= questiontable::kConfirmation; ++step) {
    const std::string_view prompt = questiontable::PromptWords(step);
    ASSERT_TRUE(session.WaitForText(prompt)) << prompt << "\n" << session.Screen();
    session.SendBytes(answers.at(static_cast<std::size_t>(step)) + "\r");
  }
}

// The names in `directory`.
inline std::vector<std::string> FilesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// True when `text` holds nothing but blanks and line ends.
inline bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \r\n") == std::string::npos;
}

// The number of lines in `text`, each ended by a line feed, none left open.
inline int CountLines(const std::string& text) {
  if (text.empty() || text.back() != '\n') return -1;
  int lines = 0;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}
