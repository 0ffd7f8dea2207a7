// Driving the setup form in a real terminal the way a user does: the questions and where they
// stand, waiting for each one before typing, the screen read cell by cell with its colours, and
// a record of the raw bytes the program sends to the terminal, where the bell can be counted
// (it leaves nothing on the screen). Positions here are (column, row) from 1, as the form
// counts them; tmux counts from 0.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TmuxSession.h"
#include "support/QuestionTable.h"

namespace formdriver {

// The questions where the form asks them (support/QuestionTable.h).
using Question = questiontable::QuestionRow;
using questiontable::kAnswerColumn;
using questiontable::kConfirmAnswerColumn;
using questiontable::kConfirmColumn;
using questiontable::kConfirmPrompt;
using questiontable::kConfirmRow;
using questiontable::kCreatingFiles;
using questiontable::kPromptColumn;
using questiontable::kQuestionCount;
using questiontable::kQuestions;

// The colours as tmux reports them in SGR codes.
inline constexpr int kFgBlack = 30;
inline constexpr int kFgLightGrey = 37;
inline constexpr int kFgYellow = 93;
inline constexpr int kFgLightCyan = 96;
inline constexpr int kFgWhite = 97;
inline constexpr int kBgBlack = 40;
inline constexpr int kBgLightGrey = 47;
inline constexpr int kFgDefault = 39;  // the terminal's own colours
inline constexpr int kBgDefault = 49;

// An answer to each question as typed.
using questiontable::Answers;
// The six-picks set's answers, typed with the blanks and the lower case the form cleans up, and
// the LOTTO.SET they make.
inline const Answers kNewYork(questiontable::kNewYorkSet);
inline const std::string kNewYorkSettings =
    questiontable::SettingsFileOf(questiontable::kNewYorkSet);

struct Cell {
  char character = ' ';
  int foreground = kFgDefault;  // SGR code
  int background = kBgDefault;
};

// The pane as `capture-pane -p -e -N` gives it: every cell of every row with its colours.
// tmux leaves out the cells of a row behind the last one written since the row was erased;
// they are blanks in the colours the screen was erased in (`unreported`).
class ColouredScreen {
 public:
  ColouredScreen(const std::string& captured, int columns, int rows, Cell unreported = {});
  [[nodiscard]] Cell At(int column, int row) const;
  [[nodiscard]] std::string Text(int column, int row, int length) const;
  // True when each of the `length` cells from (column, row) looks in these colours: a blank
  // shows its background only, so its foreground is not compared.
  [[nodiscard]] bool InColours(int column, int row, int length, int foreground,
                               int background) const;
  // A picture of the screen with each cell's colours, for failure messages.
  [[nodiscard]] std::string Describe() const;

 private:
  int columns_;
  int rows_;
  std::vector<Cell> cells_;
};

// The bytes the program writes to its terminal from now on, as tmux reads them from the pane
// (pipe-pane), kept in a file beside the session's work directory.
class TerminalRecording {
 public:
  explicit TerminalRecording(const TmuxSession& session);
  [[nodiscard]] std::string Bytes() const;
  // Bells rung: BEL bytes that do not end an operating system command string.
  [[nodiscard]] int Bells() const;
  bool WaitForBells(int count) const;
  // The colours the whole screen was last erased in (ED 2), which tmux fills the erased cells
  // with; unknown (-1) when a partial erase followed.
  [[nodiscard]] Cell ErasedColours() const;

 private:
  const TmuxSession& session_;
  std::string path_;
};

// The colours the screen was last erased in by `bytes` sent to a terminal, as above.
Cell ErasedColoursIn(const std::string& bytes);

// A form run in an 80x25 tmux terminal, its output recorded from the program's first byte.
class FormTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TmuxSession& Start(TmuxOptions options = {});

  [[nodiscard]] TmuxSession& Session() const { return *session_; }
  [[nodiscard]] TerminalRecording& Recording() const { return *recording_; }
  [[nodiscard]] ColouredScreen Screen() const;
  // The cursor, counted from 1.
  [[nodiscard]] bool CursorAt(int column, int row) const;
  [[nodiscard]] std::string Where() const;  // cursor and screen, for failure messages

  // Waits until question `index` is asked afresh: its row holds the prompt and nothing else,
  // the cursor at the answer column.
  ::testing::AssertionResult WaitForQuestion(int index) const;
  ::testing::AssertionResult WaitForConfirmation() const;
  // Waits until the answer being typed on `row` from `column` shows as `echo`, the cursor
  // right behind it.
  ::testing::AssertionResult WaitForEcho(int column, int row, std::string_view echo) const;
  // Waits for each question from `first` up to (not including) `last` and types its answer.
  ::testing::AssertionResult Answer(const Answers& answers, int first = 0,
                                    int last = kQuestionCount) const;
  // Waits for the confirmation and types `answer` with Enter.
  ::testing::AssertionResult Confirm(std::string_view answer) const;
  ::testing::AssertionResult WaitForExit() const;

  // Starts the form in a terminal with `environment`, types `state` (in the terminal's bytes) at
  // the first question and the New York run's other answers and a yes after it: LOTTO.SET
  // afterwards, or what went wrong.
  std::string SettingsWithStateTyped(
      const std::string& state,
      std::vector<std::pair<std::string, std::optional<std::string>>> environment);

  // A data file in the work directory, byte for byte; empty when it is missing.
  [[nodiscard]] std::string DataFile(const std::string& name) const;
  // The names in the work directory, sorted.
  [[nodiscard]] std::vector<std::string> DataFileNames() const;
  // The work directory holds exactly the seven data files a confirmed kNewYork writes.
  [[nodiscard]] ::testing::AssertionResult HoldsTheNewYorkSet() const;

 private:
  std::unique_ptr<TmuxSession> session_;
  std::unique_ptr<TerminalRecording> recording_;
};

// A ticket file: five lines of `picks` different numbers from 1 to `numbers`, ascending, each
// right-aligned in two characters, one blank between them, every line ended by CR LF.
::testing::AssertionResult IsTicketFile(const std::string& contents, int picks, int numbers);

// Standard output is the fatal error stop's one report line for `code`, ended by CR LF.
::testing::AssertionResult IsRuntimeErrorReport(const std::string& output, int code);

// The row text of a question with nothing typed: the prompt from its column, trailing blanks cut.
std::string BareRow(int column, std::string_view prompt);

// Makes an empty file at `path` (or empties it): the signal a gate in the pane waits for.
void CreateEmptyFile(const std::string& path);

}  // namespace formdriver
