// What a user types reaches the answer as typed, in a real terminal (tmux): Esc followed at once
// by letters clears the line and keeps the letters, as tmux, mosh and a quick typist send them,
// also where the letter could begin a terminal's reply; a terminal's reply and a UTF-8 character
// whose bytes arrive 100 ms apart, as over a slow link, are taken whole; a letter typed decomposed
// (e and the combining acute) is stored as the PC's precomposed byte in the form, the plain
// dialogue and the answer options alike.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "FormDriver.h"
#include "ProcessRun.h"
#include "TerminalTest.h"
#include "support/ScratchDirectory.h"
#include "support/WholeFile.h"

namespace formdriver {
namespace {

using std::chrono::milliseconds;

// LOTTO.SET with `state` and the usual other answers.
constexpr int kStateName = questiontable::IndexOf("StateName");

// LOTTO.SET of the New York run with `state` as its state's name.
std::string SettingsWith(const std::string& state) {
  return questiontable::SettingsFileOf(questiontable::kNewYorkSet, kStateName, state);
}

class TypedLetters : public FormTest {
 protected:
  // At the first question types each of `pieces` as one write, `pause` after each; then Enter,
  // the usual other answers and the confirmation. LOTTO.SET afterwards.
  std::string StoredAfter(const std::vector<std::string>& pieces, milliseconds pause) {
    const TmuxSession& session = Start();
    if (!WaitForQuestion(0)) return "never asked";
    for (const std::string& piece : pieces) {
      session.SendBytes(piece);
      std::this_thread::sleep_for(pause);
    }
    session.SendBytes("\r");
    if (!Answer(kNewYork, 1) || !Confirm("Y") || !WaitForExit()) return "did not end";
    EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
    return DataFile("LOTTO.SET");
  }
};

TEST_F(TypedLetters, EscAndLettersInOneReadClearTheLineAndKeepTheLetters) {
  EXPECT_EQ(StoredAfter({"zzz", "\x1biowa"}, milliseconds(200)), SettingsWith("IOWA"));
}

// xdotool's 12 ms between keys: each letter comes well within the escape delay.
TEST_F(TypedLetters, EscThenLettersTypedQuicklyClearTheLineAndKeepTheLetters) {
  EXPECT_EQ(StoredAfter({"zzz", "\x1b", "i", "o", "w", "a"}, milliseconds(12)),
            SettingsWith("IOWA"));
}

// Esc P opens a terminal's status string: typed so, it and every key after it, Enter too, count
// once the second's wait for that string's end has passed.
TEST_F(TypedLetters, EscThenACapitalThatOpensAReplyKeepsEveryKey) {
  EXPECT_EQ(StoredAfter({"zzz", "\x1bPENN"}, milliseconds(200)), SettingsWith("PENN"));
}

TEST_F(TypedLetters, AReplySplitByPausesIsNoTyping) {
  EXPECT_EQ(StoredAfter({"ohio", "\x1b[?6", "4;1c", "\x1b]11;rgb:", "0000/0000/0000\x07"},
                        milliseconds(100)),
            SettingsWith("OHIO"));
}

TEST_F(TypedLetters, ACharacterSplitByPausesArrivesWhole) {
  EXPECT_EQ(StoredAfter({"qu", "\xc3", "\xa9", "bec \xe2\x95", "\x94"}, milliseconds(100)),
            SettingsWith("QU\x82"
                         "BEC \xc9"));
}

// The echo shows the composed letter in the one cell it takes, as if é had been typed.
TEST_F(TypedLetters, ADecomposedLetterIsThePcsPrecomposedByteAtTheForm) {
  const TmuxSession& session = Start();
  ASSERT_TRUE(WaitForQuestion(0));
  session.SendBytes(
      "que\xcc\x81"
      "bec");
  const std::string row = std::string(kPromptColumn - 1, ' ') + std::string(kQuestions[0].prompt) +
                          "qu\xc3\xa9"
                          "bec";
  ASSERT_TRUE(TmuxSession::WaitUntil([&] {
    return session.Row(kQuestions[0].row - 1) == row && CursorAt(kAnswerColumn + 6, 6);
  })) << Where();
  session.SendBytes("\r");
  ASSERT_TRUE(Answer(kNewYork, 1));
  ASSERT_TRUE(Confirm("Y"));
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(DataFile("LOTTO.SET"), SettingsWith("QU\x82"
                                                "BEC"));
}

TEST(TypedLettersWithoutTheForm, ADecomposedLetterIsThePcsPrecomposedByte) {
  const std::string decomposed =
      "que\xcc\x81"
      "bec";
  const std::string expected = SettingsWith(
      "QU\x82"
      "BEC");
  {
    SCOPED_TRACE("the plain dialogue");
    ScratchDirectory work("lotto-nfd-plain");
    ProcessOptions options;
    options.directory = work.String();
    options.environment = {{"TERM", "dumb"}, {"LC_ALL", "C.UTF-8"}};
    std::vector<std::string> lines = questiontable::TypedAnswers(questiontable::kNewYorkSet, {"y"});
    lines.at(kStateName) = decomposed;
    std::string printf = "printf '%s\\n'";
    for (const std::string& line : lines) printf.append(" ").append(ShellQuoted(line));
    const ProcessResult result = RunProcess(
        {"sh", "-c", printf + " | " + ShellQuoted(LOTTO_SETUP_PATH) + " --plain"}, options);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(WholeFile(work.Path() / "LOTTO.SET"), expected);
  }
  {
    SCOPED_TRACE("the answer options");
    ScratchDirectory work("lotto-nfd-options");
    ProcessOptions options;
    options.directory = work.String();
    options.environment = {{"LC_ALL", "C.UTF-8"}};
    options.withoutTerminal = true;
    std::vector<std::string> argv =
        questiontable::AnswerOptions(questiontable::kNewYorkSet, kStateName, decomposed);
    argv.insert(argv.begin(), LOTTO_SETUP_PATH);
    const ProcessResult result = RunProcess(argv, options);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(WholeFile(work.Path() / "LOTTO.SET"), expected);
  }
}

}  // namespace
}  // namespace formdriver
