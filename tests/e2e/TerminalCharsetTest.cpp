// Typing in a terminal whose character set is not UTF-8: a Latin-1 terminal sends é as the one
// byte E9, and the answer must be stored exactly as é typed in a UTF-8 terminal is (byte 82 hex,
// the PC's é). The Latin-1 locale is made for the test with localedef in a directory of its
// own (LOCPATH), so nothing of the machine's locales is needed or changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FormDriver.h"
#include "ProcessRun.h"
#include "support/ScratchDirectory.h"

namespace formdriver {
namespace {

constexpr const char* kLatin1Locale = "en_US.ISO-8859-1";
const std::string kQuebecSettings =
    "QU\x82"
    "BEC\r\n49\r\n6\r\nY\r\n3\r\n";

class TerminalCharset : public FormTest {
 public:
  static void SetUpTestSuite() {
    locales_ = std::make_unique<ScratchDirectory>("lotto-locales");
    const std::string command = "localedef -i en_US -f ISO-8859-1 " +
                                ShellQuoted(locales_->String() + "/" + kLatin1Locale) +
                                " >/dev/null 2>&1";
    (void)std::system(command.c_str());
  }
  static void TearDownTestSuite() { locales_.reset(); }

 protected:
  void SetUp() override {
    if (!std::filesystem::exists(locales_->String() + "/" + kLatin1Locale + "/LC_CTYPE")) {
      GTEST_SKIP() << "localedef could not make an ISO-8859-1 locale (the locales package)";
    }
    FormTest::SetUp();
  }

  static std::vector<std::pair<std::string, std::optional<std::string>>> Latin1Environment() {
    return {{"LOCPATH", locales_->String()}, {"LC_ALL", kLatin1Locale}, {"LANG", std::nullopt}};
  }

  // Types `state` at the first question in a terminal of `environment`, the usual answers after.
  std::string SettingsTyped(
      const std::string& state,
      std::vector<std::pair<std::string, std::optional<std::string>>> environment) {
    TmuxOptions options;
    options.environment = std::move(environment);
    const TmuxSession& session = Start(options);
    if (!WaitForQuestion(0)) return "never asked";
    session.SendBytes(state + "\r");
    if (!Answer(kNewYork, 1, 5) || !Confirm("Y") || !WaitForExit()) return "did not end";
    EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
    return DataFile("LOTTO.SET");
  }

  static std::unique_ptr<ScratchDirectory> locales_;
};

std::unique_ptr<ScratchDirectory> TerminalCharset::locales_;

TEST_F(TerminalCharset, ALatin1TerminalsByteIsStoredAsTheUtf8CharacterIs) {
  EXPECT_EQ(SettingsTyped("qu\xe9"
                          "bec",
                          Latin1Environment()),
            kQuebecSettings);
}

TEST_F(TerminalCharset, Utf8StaysUtf8InAUtf8Locale) {
  EXPECT_EQ(SettingsTyped("qu\xc3\xa9"
                          "bec",
                          {{"LC_ALL", "C.UTF-8"}, {"LANG", std::nullopt}}),
            kQuebecSettings);
}

// Under LC_ALL=C, tmux and many terminals still send UTF-8: valid UTF-8 is taken as such.
TEST_F(TerminalCharset, Utf8StaysUtf8InTheCLocale) {
  EXPECT_EQ(SettingsTyped("qu\xc3\xa9"
                          "bec",
                          {{"LC_ALL", "C"}, {"LANG", std::nullopt}}),
            kQuebecSettings);
}

TEST_F(TerminalCharset, ThePlainDialogueReadsTheLocalesBytesToo) {
  ScratchDirectory work("lotto-latin1-plain");
  ProcessOptions options;
  options.directory = work.String();
  options.environment = Latin1Environment();
  options.environment.emplace_back("TERM", "dumb");
  const ProcessResult result = RunProcess(
      {"sh", "-c",
       R"(printf 'qu\351bec\n49\n6\ny\n3\ny\n' | )" + ShellQuoted(LOTTO_SETUP_PATH) + " --plain"},
      options);
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  std::string settings;
  if (std::FILE* file = std::fopen((work.String() + "/LOTTO.SET").c_str(), "rb")) {
    char buffer[256];
    settings.assign(buffer, std::fread(buffer, 1, sizeof buffer, file));
    (void)std::fclose(file);
  }
  EXPECT_EQ(settings, kQuebecSettings);
}

}  // namespace
}  // namespace formdriver
