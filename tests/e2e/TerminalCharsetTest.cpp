// Typing in a terminal whose character set is not UTF-8, and seeing it back: a Latin-1 terminal
// sends é as the one byte E9, and the answer must be stored exactly as é typed in a UTF-8
// terminal is (byte 82 hex, the PC's é); what the form and the plain dialogue show goes back
// in the terminal's own set. The terminals are real ones: tmux, with luit between it and the
// program where the test looks at what the program shows, as a Latin-1 or KOI8-R xterm would
// show it. The locales are made for the test (MadeLocales.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FormDriver.h"
#include "MadeLocales.h"
#include "ProcessRun.h"
#include "TerminalTest.h"
#include "support/ScratchDirectory.h"
#include "support/WholeFile.h"

namespace formdriver {
namespace {

using questiontable::TypedAnswers;

// LOTTO.SET of the New York run with `state` as its state's name, in the PC character set.
std::string SettingsWith(const std::string& state) {
  return questiontable::SettingsFileOf(questiontable::kNewYorkSet,
                                       questiontable::IndexOf("StateName"), state);
}

const std::string kQuebecSettings = SettingsWith(
    "QU\x82"
    "BEC");

bool HasLuit() {
  return std::system("command -v luit >/dev/null 2>&1") == 0;
}

class TerminalCharset : public FormTest {
 protected:
  void SetUp() override {
    for (const char* locale : {kLatin1Locale, kKoi8Locale}) {
      if (!MakeLocale(locale)) {
        GTEST_SKIP() << "localedef could not make " << locale << " (the locales package)";
      }
    }
    FormTest::SetUp();
  }

  // Starts the form under luit, which turns tmux's UTF-8 into `encoding` for the program and
  // the program's bytes back, as a terminal of that set does; types `typed` (UTF-8) at the first
  // question and waits until its row shows `shown`, then submits it and answers the rest.
  ::testing::AssertionResult TypedAndShownUnderLuit(const char* encoding, const char* locale,
                                                    const std::string& typed,
                                                    const std::string& shown) {
    TmuxOptions options;
    options.command = {"luit", "-encoding", encoding, "--", LOTTO_SETUP_PATH};
    // luit is the terminal the program sees, and tmux's pane its own.
    options.outputOnTerminal = true;
    options.environment = LocaleEnvironment(locale);
    const TmuxSession& session = Start(options);
    if (!session.WaitForText(kFirstPrompt)) return ::testing::AssertionFailure() << Where();
    session.SendBytes(typed);
    const std::string row =
        std::string(kPromptColumn - 1, ' ') + std::string(kQuestions[0].prompt) + shown;
    if (!TmuxSession::WaitUntil([&] { return session.Row(kQuestions[0].row - 1) == row; })) {
      return ::testing::AssertionFailure() << "the row never showed \"" << row << "\"; it shows \""
                                           << session.Row(kQuestions[0].row - 1) << "\"";
    }
    session.SendBytes("\r");
    if (!session.WaitForText(kSecondPrompt)) return ::testing::AssertionFailure() << Where();
    // The New York run's other answers and a yes, typed ahead.
    const std::vector<std::string> rest = TypedAnswers(questiontable::kNewYorkSet, {"y"});
    for (auto answer = rest.begin() + 1; answer != rest.end(); ++answer) {
      session.SendBytes(*answer + "\r");
    }
    if (!session.WaitForExit()) return ::testing::AssertionFailure() << Where();
    return ::testing::AssertionSuccess();
  }
};

TEST_F(TerminalCharset, ALatin1TerminalsByteIsStoredAsTheUtf8CharacterIs) {
  EXPECT_EQ(SettingsWithStateTyped("qu\xe9"
                                   "bec",
                                   LocaleEnvironment(kLatin1Locale)),
            kQuebecSettings);
}

TEST_F(TerminalCharset, Utf8StaysUtf8InAUtf8Locale) {
  EXPECT_EQ(SettingsWithStateTyped("qu\xc3\xa9"
                                   "bec",
                                   {{"LC_ALL", "C.UTF-8"}, {"LANG", std::nullopt}}),
            kQuebecSettings);
}

// Under LC_ALL=C, tmux and many terminals still send UTF-8: valid UTF-8 is taken as such.
TEST_F(TerminalCharset, Utf8StaysUtf8InTheCLocale) {
  EXPECT_EQ(SettingsWithStateTyped("qu\xc3\xa9"
                                   "bec",
                                   {{"LC_ALL", "C"}, {"LANG", std::nullopt}}),
            kQuebecSettings);
}

// The echo is in the terminal's set: a Latin-1 terminal shows é, not the Ã© of its UTF-8.
TEST_F(TerminalCharset, ALatin1TerminalShowsBackWhatWasTyped) {
  if (!HasLuit()) GTEST_SKIP() << "luit is not installed (Debian: x11-utils)";
  ASSERT_TRUE(TypedAndShownUnderLuit("ISO-8859-1", kLatin1Locale,
                                     "qu\xc3\xa9"
                                     "bec \xc3\xb1\xc3\xbc\xc2\xa3",
                                     "qu\xc3\xa9"
                                     "bec \xc3\xb1\xc3\xbc\xc2\xa3"));
  EXPECT_EQ(DataFile("LOTTO.SET"), SettingsWith("QU\x82"
                                                "BEC \xa4\x81\x9c"));
}

// KOI8-R has the PC's box drawing and some of its signs: they show back as they were typed.
TEST_F(TerminalCharset, AKoi8TerminalShowsBackWhatWasTyped) {
  if (!HasLuit()) GTEST_SKIP() << "luit is not installed (Debian: x11-utils)";
  const std::string typed = "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97 OHIO \xe2\x89\xa4\xc2\xb0";
  ASSERT_TRUE(TypedAndShownUnderLuit("KOI8-R", kKoi8Locale, typed, typed));
  EXPECT_EQ(DataFile("LOTTO.SET"), SettingsWith("\xc9\xcd\xbb OHIO \xf3\xf8"));
}

TEST_F(TerminalCharset, ThePlainDialogueReadsAndShowsTheLocalesBytes) {
  ScratchDirectory work("lotto-latin1-plain");
  ProcessOptions options;
  options.directory = work.String();
  options.environment = LocaleEnvironment(kLatin1Locale);
  options.environment.emplace_back("TERM", "dumb");
  // Québec in Latin-1, then the New York run's other answers and a yes.
  std::vector<std::string> lines = TypedAnswers(questiontable::kNewYorkSet, {"y"});
  lines.at(questiontable::IndexOf("StateName")) = "qu\351bec";
  std::string printf = "printf '";
  for (const std::string& line : lines) printf += line + "\\n";
  const ProcessResult result = RunProcess(
      {"sh", "-c", printf + "' | " + ShellQuoted(LOTTO_SETUP_PATH) + " --plain"}, options);
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(WholeFile(work.Path() / "LOTTO.SET"), kQuebecSettings);
  // The summary repeats the answer in Latin-1, as the terminal shows it.
  EXPECT_NE(result.out.find("QU\xe9"
                            "BEC\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find("\xc3\xa9"), std::string::npos) << result.out;
}

}  // namespace
}  // namespace formdriver
