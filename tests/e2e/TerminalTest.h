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

inline constexpr std::string_view kFirstPrompt = "ENTER STATE NAME FOR LOTTERY";
inline constexpr std::string_view kSecondPrompt = "HOW MANY NUMBERS IN LOTTERY";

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

// Answers the five questions and confirms, waiting for each prompt before typing.
inline void AnswerTheForm(const TmuxSession& session) {
  const std::pair<std::string_view, std::string_view> steps[] = {
      {kFirstPrompt, "OHIO\r"},
      {kSecondPrompt, "40\r"},
      {"HOW MANY #`s DO YOU PICK", "6\r"},
      {"IS A BONUS NUMBER DRAWN", "N\r"},
      {"HOW MANY MINIMUM HITS", "3\r"},
      {"IS THIS OK", "Y\r"},
  };
  for (const auto& [prompt, answer] : steps) {
    ASSERT_TRUE(session.WaitForText(prompt)) << prompt << "\n" << session.Screen();
    session.SendBytes(answer);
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
