// The form driver: reading tmux's coloured capture into cells, recording the pane's raw output,
// and waiting for the form's states before each key is typed, so a loaded machine only makes
// the tests slower, never wrong.
#include "FormDriver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <utility>

#include "ProcessRun.h"
#include "support/WholeFile.h"

namespace formdriver {
namespace {

// Start gives the session this size and Screen reads the capture back with it, so both must use
// the same numbers. Columns and rows passed around here count from 1, while the session's Row and
// Cursor count from 0. That is why a row goes down as `row - 1` and a cursor comes back as `+ 1`:
// screen column 47 of row 6 is cursor {46, 5}.
constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr std::chrono::milliseconds kExitDeadline{20'000};

// Used to build expected rows, which are compared with the text the session's Row gives; a
// prompt's closing blank has to go for the two to be equal.
std::string TrimTrailing(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}

// Applies the parameters of one SGR sequence to the running colours.
void ApplySgr(const std::string& parameters, Cell& colours) {
  // Codes are applied from left to right, so 0;33;44 resets first and ends as 33 on 44. Codes that
  // are not colours, such as 1 for bold, change nothing.
  std::vector<int> codes;
  std::istringstream list(parameters);
  std::string code;
  while (std::getline(list, code, ';')) codes.push_back(code.empty() ? 0 : std::stoi(code));
  // In ESC [ m the list is empty and getline reads nothing from it, yet the sequence means a
  // reset, the same as a single 0.
  if (codes.empty()) codes.push_back(0);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int c = codes[i];
    if (c == 0) {
      // 39 and 49 are the codes for the terminal's default colours, kept as they are so that a
      // default differs from a palette colour set outright.
      colours.foreground = 39;
      colours.background = 49;
    } else if ((c >= 30 && c <= 37) || (c >= 90 && c <= 97) || c == 39) {
      colours.foreground = c;
    } else if ((c >= 40 && c <= 47) || (c >= 100 && c <= 107) || c == 49) {
      colours.background = c;
    } else if (c == 38 || c == 48) {
      // 256-colour and direct colours are not the PC palette; record them as unknown.
      const bool indexed = i + 1 < codes.size() && codes[i + 1] == 5;
      (c == 38 ? colours.foreground : colours.background) = -1;
      // The colour's own arguments must be skipped or they would be taken for codes: in 38;5;31
      // the 31 is a palette index, not a red foreground. The 5 form has two codes after the 38,
      // the direct form 38;2;r;g;b four.
      i += indexed ? 2 : 4;
    }
  }
}

}  // namespace

// Goes through the capture once, holding a position and the running colours. The colours carry
// over line ends, since nothing resets them but an SGR sequence. Cells that the capture does not
// reach stay blank in the colours of `unreported`; text beyond the last column is dropped and
// reading stops after the last row.
ColouredScreen::ColouredScreen(const std::string& captured, int columns, int rows, Cell unreported)
    : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {
  unreported.character = ' ';
  std::fill(cells_.begin(), cells_.end(), unreported);
  Cell colours;
  int column = 0;
  int row = 0;
  for (std::size_t i = 0; i < captured.size() && row < rows;) {
    const auto byte = static_cast<unsigned char>(captured[i]);
    if (byte == '\x1b' && i + 1 < captured.size() && captured[i + 1] == '[') {
      // A control sequence ends at its first byte from "@" to "~". The search starts after the
      // "[", which is itself in that range and would otherwise be found at once.
      const std::size_t end = captured.find_first_of(
          "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
          "abcdefghijklmnopqrstuvwxyz{|}~",
          i + 2);
      if (end == std::string::npos) break;
      // Sequences other than SGR are stepped over and take no cell.
      if (captured[end] == 'm') ApplySgr(captured.substr(i + 2, end - i - 2), colours);
      i = end + 1;
      continue;
    }
    if (byte == '\n') {
      ++row;
      column = 0;
      ++i;
      continue;
    }
    // A character outside ASCII takes one cell, whatever its length in UTF-8.
    std::size_t length = 1;
    // Continuation bytes have the form 10xxxxxx, so the two bytes C3 A9 are stepped over together
    // and fill one cell with "?".
    if (byte >= 0xc0) {
      while (i + length < captured.size() &&
             (static_cast<unsigned char>(captured[i + length]) & 0xc0) == 0x80) {
        ++length;
      }
    }
    if (column < columns) {
      Cell& cell = cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                          static_cast<std::size_t>(column)];
      // This copies the whole cell, character included, so the character has to be set after it.
      cell = colours;
      cell.character = byte < 0x80 ? static_cast<char>(byte) : '?';
    }
    ++column;
    i += length;
  }
}

// Off the screen the answer is a NUL character in colours -1, so a Text or InColours that runs
// past the right edge fails its comparison instead of going on into the next row. Inside, column
// 47 of row 6 is index 5 * 80 + 46 = 446.
Cell ColouredScreen::At(int column, int row) const {
  if (column < 1 || column > columns_ || row < 1 || row > rows_) return Cell{'\0', -1, -1};
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
}

std::string ColouredScreen::Text(int column, int row, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) text += At(column + i, row).character;
  return text;
}

// A blank shows nothing of its foreground, so for blanks the background alone is compared.
bool ColouredScreen::InColours(int column, int row, int length, int foreground,
                               int background) const {
  for (int i = 0; i < length; ++i) {
    const Cell cell = At(column + i, row);
    if (cell.character != ' ' && cell.foreground != foreground) return false;
    if (cell.background != background) return false;
  }
  return true;
}

std::string ColouredScreen::Describe() const {
  std::ostringstream picture;
  for (int row = 1; row <= rows_; ++row) {
    std::string text = Text(1, row, columns_);
    picture << (row < 10 ? " " : "") << row << " |" << text << "|";
    // Each run of equal colours on the row: first column and the colours.
    Cell last{'\0', -2, -2};
    for (int column = 1; column <= columns_; ++column) {
      const Cell cell = At(column, row);
      // `last` starts at -2, which is no colour code, so column 1 is reported on each row and
      // after it just the changes. A row that is 33 on 44 up to column 9 and default from there on
      // ends in " 1:33/44 10:39/49".
      if (cell.foreground != last.foreground || cell.background != last.background) {
        picture << " " << column << ":" << cell.foreground << "/" << cell.background;
        last = cell;
      }
    }
    picture << "\n";
  }
  return picture.str();
}

TerminalRecording::TerminalRecording(const TmuxSession& session)
    : session_(session),
      path_((std::filesystem::path(session.WorkDirectory()).parent_path() / "terminal.raw")
                .string()) {
  // The file is made before the pipe opens, so it can be read before the program has drawn
  // anything. It lies beside the work directory, not in it, which keeps it out of DataFileNames.
  CreateEmptyFile(path_);
  (void)session_.Tmux({"pipe-pane", "-o", "cat >> " + ShellQuoted(path_)});
}

std::string TerminalRecording::Bytes() const {
  return WholeFile(path_);
}

int TerminalRecording::Bells() const {
  // A BEL also ends an OSC string (a window title, say); that one rings nothing.
  static const std::regex kOsc("\x1b\\][^\x07\x1b]*(\x07|\x1b\\\\)");
  // With the OSC strings taken out, ESC ]0;title BEL BEL counts as one bell. An OSC whose end is
  // not recorded yet does not match, but it holds no BEL to miscount either. The count covers the
  // whole recording, not what came since the last call.
  const std::string bytes = std::regex_replace(Bytes(), kOsc, "");
  return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\x07'));
}

bool TerminalRecording::WaitForBells(int count) const {
  // `count` is a total since the recording began, and more bells than that pass too; a test that
  // wants an exact number must compare Bells() afterwards.
  return TmuxSession::WaitUntil([&] { return Bells() >= count; });
}

Cell TerminalRecording::ErasedColours() const {
  return ErasedColoursIn(Bytes());
}

// Replays the recorded output to find the colours in force at the last erase of the whole screen,
// which Screen gives to cells the capture leaves out. For ESC [44m, ESC [2J, ESC [0m the
// background is 44: the reset comes after the erase and does not touch it.
Cell ErasedColoursIn(const std::string& bytes) {
  static const std::regex kControl("\x1b\\[([0-9;?]*)([A-Za-z@`])");
  Cell colours;
  Cell erased;
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), kControl);
       it != std::sregex_iterator(); ++it) {
    const std::string parameters = (*it)[1];
    const std::string final = (*it)[2];
    if (final == "m") {
      ApplySgr(parameters, colours);
    } else if (final == "J" && parameters == "2") {
      erased = colours;
    } else if (final == "J" || final == "K" || final == "X") {
      // After an erase of part of the screen, one pair of colours no longer describes all the
      // erased cells. They become -1, unknown, until another whole erase.
      erased = Cell{' ', -1, -1};
    }
  }
  return erased;
}

void FormTest::SetUp() {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
}

// The recording was built on the session, so it goes first. TearDown also runs after a skip in
// SetUp, when both pointers are still null and reset does nothing.
void FormTest::TearDown() {
  recording_.reset();
  session_.reset();
}

// Must be called before the other methods that use the session, as they dereference it. The
// command is wrapped in a shell that waits for the gate file: "gate" becomes its $0 and the real
// command its "$@". The exec puts the program in the shell's place, so the exit status is the
// program's own.
TmuxSession& FormTest::Start(TmuxOptions options) {
  if (options.command.empty()) options.command = {LOTTO_SETUP_PATH};
  // The program waits for the recording to be on, so its very first frame is recorded too;
  // the gate file is gone before it starts.
  options.command.insert(
      options.command.begin(),
      {"sh", "-c", "while [ ! -e .go ]; do sleep 0.01; done; rm -f .go && exec \"$@\"", "gate"});
  options.columns = kColumns;
  options.rows = kRows;
  session_ = std::make_unique<TmuxSession>(options);
  recording_ = std::make_unique<TerminalRecording>(*session_);
  // This opens the gate and has to stay last: opened before the recording is on, the program could
  // draw its first frame, and the erase that ErasedColours looks for, unrecorded.
  CreateEmptyFile(session_->WorkDirectory() + "/.go");
  return *session_;
}

ColouredScreen FormTest::Screen() const {
  // -e keeps the colour sequences and -N the blanks at the ends of rows. The capture and the
  // recording are read one after the other, so wait for a settled state before calling this.
  return ColouredScreen(session_->Tmux({"capture-pane", "-p", "-e", "-N"}), kColumns, kRows,
                        recording_->ErasedColours());
}

bool FormTest::CursorAt(int column, int row) const {
  return session_->Cursor() == CursorPosition{column - 1, row - 1};
}

std::string FormTest::Where() const {
  const CursorPosition cursor = session_->Cursor();
  return "cursor at column " + std::to_string(cursor.column + 1) + ", row " +
         std::to_string(cursor.row + 1) + "\n" + Screen().Describe();
}

void CreateEmptyFile(const std::string& path) {
  // Opening for output makes the file, or empties one that is there, and the stream closes it on
  // leaving the scope.
  const std::ofstream file(path);
}

std::string BareRow(int column, std::string_view prompt) {
  return TrimTrailing(std::string(static_cast<std::size_t>(column - 1), ' ') + std::string(prompt));
}

::testing::AssertionResult FormTest::WaitForQuestion(int index) const {
  const Question& question = kQuestions.at(static_cast<std::size_t>(index));
  const std::string bare = BareRow(kPromptColumn, question.prompt);
  // The row must hold the prompt alone and the cursor must be at the answer column, both in the
  // same poll, so a row with an old answer on it does not pass. The screen looks the same before
  // the program has read an answer just sent; after a refused one, wait for the bell first.
  if (session_->WaitUntil([&] {
        return session_->Row(question.row - 1) == bare && CursorAt(kAnswerColumn, question.row);
      })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "question " << question.name << " never asked\n"
                                       << Where();
}

::testing::AssertionResult FormTest::WaitForConfirmation() const {
  const std::string bare = BareRow(kConfirmColumn, kConfirmPrompt);
  if (session_->WaitUntil([&] {
        return session_->Row(kConfirmRow - 1) == bare &&
               CursorAt(kConfirmAnswerColumn, kConfirmRow);
      })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "confirmation never asked\n" << Where();
}

::testing::AssertionResult FormTest::WaitForEcho(int column, int row, std::string_view echo) const {
  const int end = column + static_cast<int>(echo.size());
  if (session_->WaitUntil([&] {
        // A row that ends before the column counts as nothing typed; substr would throw
        // std::out_of_range there.
        const std::string text = session_->Row(row - 1);
        const std::string typed =
            text.size() >= static_cast<std::size_t>(column - 1) ? text.substr(column - 1) : "";
        // Trailing blanks do not show in the row's text, so they are trimmed from the echo and the
        // cursor vouches for them: "ab  " typed at column 47 shows "ab" with the cursor at 51.
        return typed == TrimTrailing(std::string(echo)) && CursorAt(end, row);
      })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "never showed \"" << echo << "\" typed at column "
                                       << column << " of row " << row << "\n"
                                       << Where();
}

::testing::AssertionResult FormTest::Answer(const Answers& answers, int first, int last) const {
  // `last` itself is not answered: from 0 to 2 answers questions 0 and 1 and leaves 2 to be asked.
  // The return does not wait for the last answer to be taken.
  for (int i = first; i < last; ++i) {
    if (auto asked = WaitForQuestion(i); !asked) return asked;
    session_->SendBytes(answers.at(static_cast<std::size_t>(i)) + "\r");
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult FormTest::Confirm(std::string_view answer) const {
  if (auto asked = WaitForConfirmation(); !asked) return asked;
  session_->SendBytes(std::string(answer) + "\r");
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult FormTest::WaitForExit() const {
  if (session_->WaitForExit(kExitDeadline)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the program never ended\n" << Where();
}

std::string FormTest::SettingsWithStateTyped(
    const std::string& state,
    std::vector<std::pair<std::string, std::optional<std::string>>> environment) {
  TmuxOptions options;
  options.environment = std::move(environment);
  const TmuxSession& session = Start(options);
  // A failure comes back as words in place of the file's contents, so a caller comparing settings
  // fails and sees how far the form got.
  if (!WaitForQuestion(0)) return "never asked";
  session.SendBytes(state + "\r");
  if (!Answer(kNewYork, 1) || !Confirm("Y") || !WaitForExit()) return "did not end";
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  return DataFile("LOTTO.SET");
}

std::string FormTest::DataFile(const std::string& name) const {
  return WholeFile(session_->WorkDirectory() + "/" + name);
}

std::vector<std::string> FormTest::DataFileNames() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(session_->WorkDirectory())) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives names in no set order; sorted, they can be compared with a list
  // written in name order.
  std::sort(names.begin(), names.end());
  return names;
}

::testing::AssertionResult IsTicketFile(const std::string& contents, int picks, int numbers) {
  // Two characters a number and one blank between neighbours: six picks make 3 * 6 - 1 = 17.
  const std::size_t width = 3 * static_cast<std::size_t>(picks) - 1;
  std::size_t at = 0;
  for (int line = 1; line <= 5; ++line) {
    const std::size_t end = contents.find("\r\n", at);
    if (end == std::string::npos) {
      return ::testing::AssertionFailure() << "line " << line << " is missing or not ended";
    }
    const std::string text = contents.substr(at, end - at);
    // The exact width is checked first because the loop below indexes the line by column without
    // further checks.
    if (text.size() != width) {
      return ::testing::AssertionFailure() << "line " << line << " \"" << text << "\" is "
                                           << text.size() << " characters, not " << width;
    }
    int previous = 0;
    for (int k = 0; k < picks; ++k) {
      const std::size_t column = 3 * static_cast<std::size_t>(k);
      const std::string field = text.substr(column, 2);
      const bool separated = k == picks - 1 || text[column + 2] == ' ';
      // " 7" and "17" pass, "07" does not. " 0" passes here but fails below, where `previous`
      // starts at 0. As both characters are checked, stoi has a number to read.
      const bool digits = (field[0] == ' ' || (field[0] >= '1' && field[0] <= '9')) &&
                          field[1] >= '0' && field[1] <= '9';
      if (!separated || !digits) {
        return ::testing::AssertionFailure()
               << "line " << line << " \"" << text << "\" is not numbers of width 2 between blanks";
      }
      const int number = std::stoi(field);
      // Each number must exceed the one before, which refuses a repeated number as well as a wrong
      // order.
      if (number <= previous || number > numbers) {
        return ::testing::AssertionFailure() << "line " << line << " \"" << text << "\": " << number
                                             << " is not ascending within 1.." << numbers;
      }
      previous = number;
    }
    at = end + 2;
  }
  if (at != contents.size()) {
    return ::testing::AssertionFailure()
           << "more than five lines: \"" << contents.substr(at) << "\"";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult FormTest::HoldsTheNewYorkSet() const {
  // Kept in name order, since DataFileNames sorts; any further file, such as a leftover temporary,
  // makes the lists differ.
  const std::vector<std::string> all = {"DEFAULT.LOT", "LOTTO.DEF",   "LOTTO.LST", "LOTTO.SET",
                                        "TICKET1.LOT", "TICKET2.LOT", "WHEEL.LST"};
  const std::vector<std::pair<std::string, std::string_view>> fixed = {
      {"LOTTO.SET", kNewYorkSettings},
      {"LOTTO.DEF", "DEFAULT\r\n"},
      {"LOTTO.LST", "DEFAULT\r\nTICKET1\r\nTICKET2\r\n"},
      {"WHEEL.LST", "WHEEL\r\nWHEEL1\r\nWHEEL2\r\n"}};
  if (DataFileNames() != all) {
    std::string names;
    for (const std::string& name : DataFileNames()) names += " " + name;
    return ::testing::AssertionFailure() << "the directory holds" << names;
  }
  for (const auto& [name, contents] : fixed) {
    if (DataFile(name) != contents) {
      return ::testing::AssertionFailure() << name << " is \"" << DataFile(name) << "\"";
    }
  }
  for (const char* ticket : {"DEFAULT.LOT", "TICKET1.LOT", "TICKET2.LOT"}) {
    const std::string contents = DataFile(ticket);
    if (const ::testing::AssertionResult is = IsTicketFile(contents, 6, 49); !is) {
      return ::testing::AssertionFailure() << ticket << ": " << is.message();
    }
    // Five lines of 17 characters, each with its CR and LF: 5 * 19 = 95.
    if (contents.size() != 95U) {
      return ::testing::AssertionFailure() << ticket << " has " << contents.size() << " bytes";
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsRuntimeErrorReport(const std::string& output, int code) {
  char number[8];
  // The code is padded to three digits, so 5 is looked for as "005".
  std::snprintf(number, sizeof number, "%03d", code);
  const std::regex report(std::string("Runtime error ") + number +
                          " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n");
  // regex_match takes the output as a whole, so text before or after the report fails. The address
  // may be any two groups of four upper-case hex digits.
  if (std::regex_match(output, report)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "standard output is \"" << output << "\"";
}

}  // namespace formdriver
