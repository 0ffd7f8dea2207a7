// The command line in the locale's character set: an answer given as an option is the text the
// user would type, so it is stored exactly as the same bytes typed into the form are, in
// Latin-1, KOI8-R, a set that composes letters and marks (TCVN5712-1) and UTF-8 under the C
// locale; and a directory named with -C is the very bytes given, whatever a trip through the
// set would make of them. The locales are made for the test (MadeLocales.h).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FormDriver.h"
#include "MadeLocales.h"
#include "ProcessRun.h"
#include "TerminalTest.h"
#include "support/ScratchDirectory.h"
#include "support/WholeFile.h"

namespace formdriver {
namespace {

// The New York run, its state's name given as `state` in the locale's bytes, as options.
std::vector<std::string> NewYorkOptions(const std::string& state) {
  std::vector<std::string> argv = questiontable::AnswerOptions(
      questiontable::kNewYorkSet, questiontable::IndexOf("StateName"), state);
  argv.insert(argv.begin(), LOTTO_SETUP_PATH);
  return argv;
}

struct Row {
  const char* why;
  const char* locale;  // a made locale; nullptr: the C locale (LANG=C)
  std::string state;   // the name typed and given, in the locale's bytes
  std::string stored;  // the name in LOTTO.SET, in the PC's bytes
};

class ArgumentCharset : public FormTest {
 protected:
  void SetUp() override {
    for (const char* locale : {kLatin1Locale, kKoi8Locale, kTcvnLocale}) {
      if (!MakeLocale(locale)) {
        GTEST_SKIP() << "localedef could not make " << locale << " (the locales package)";
      }
    }
    FormTest::SetUp();
  }

  static Environment EnvironmentOf(const char* locale) {
    if (locale == nullptr) {
      return {{"LANG", "C"}, {"LC_ALL", std::nullopt}, {"LC_CTYPE", std::nullopt}};
    }
    return LocaleEnvironment(locale);
  }
};

TEST_F(ArgumentCharset, AnAnswerOptionIsStoredAsTheFormStoresTheSameBytes) {
  const std::vector<Row> table = {
      {"Latin-1: e acute is one byte", kLatin1Locale,
       "qu\xe9"
       "bec",
       "QU\x82"
       "BEC"},
      {"KOI8-R: the PC's box drawing and signs", kKoi8Locale, "\xa5\xa0\xa8 OHIO \x98\x9c",
       "\xc9\xcd\xbb OHIO \xf3\xf8"},
      {"TCVN5712-1: the last letter, which its converter holds back", kTcvnLocale, "OHIO", "OHIO"},
      {"TCVN5712-1: e acute as one byte", kTcvnLocale,
       "qu\xd0"
       "bec",
       "QU\x82"
       "BEC"},
      {"TCVN5712-1: e and the combining acute", kTcvnLocale,
       "que\xb3"
       "bec",
       "QU\x82"
       "BEC"},
      {"the C locale: UTF-8 is taken as UTF-8", nullptr,
       "qu\xc3\xa9"
       "bec",
       "QU\x82"
       "BEC"},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.why);
    const Environment environment = EnvironmentOf(row.locale);
    const std::string expected = questiontable::SettingsFileOf(
        questiontable::kNewYorkSet, questiontable::IndexOf("StateName"), row.stored);

    ScratchDirectory work("lotto-argument-charset");
    ProcessOptions options;
    options.directory = work.String();
    options.environment = environment;
    options.withoutTerminal = true;
    const ProcessResult result = RunProcess(NewYorkOptions(row.state), options);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(WholeFile(work.Path() / "LOTTO.SET"), expected) << "given as an option";

    EXPECT_EQ(SettingsWithStateTyped(row.state, environment), expected) << "typed into the form";
  }
}

// -C names a directory by its bytes. In TCVN5712-1, e and the combining acute (65 B3) read as
// é, whose own byte is D0: a name turned into text and back would be another directory.
TEST_F(ArgumentCharset, ADirectoryIsTheBytesItWasGivenAs) {
  struct Case {
    const char* why;
    const char* locale;
    std::string name;
  };
  const std::vector<Case> cases = {
      {"a letter and its combining mark, which the set also has as one byte", kTcvnLocale,
       "que\xb3"
       "bec"},
      {"a Latin-1 letter", kLatin1Locale, "caf\xe9"},
      {"a byte that is no UTF-8, in the C locale", nullptr, "caf\xe9"},
      {"KOI8-R letters", kKoi8Locale, "\xcd\xcf\xd3\xcb\xd7\xc1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ScratchDirectory work("lotto-argument-directory");
    const std::filesystem::path directory = work.Path() / c.name;
    ASSERT_EQ(::mkdir(directory.c_str(), 0755), 0);
    ProcessOptions options;
    options.directory = work.String();
    options.environment = EnvironmentOf(c.locale);
    options.withoutTerminal = true;
    for (const std::string& spelling : {std::string("-C"), std::string("--directory=")}) {
      std::vector<std::string> argv = NewYorkOptions("OHIO");
      if (spelling == "-C") {
        argv.insert(argv.end(), {"-C", c.name});
      } else {
        argv.push_back(spelling + c.name);
      }
      const ProcessResult result = RunProcess(argv, options);
      EXPECT_EQ(result.exitStatus, 0) << spelling << ": " << result.err;
      EXPECT_TRUE(std::filesystem::exists(directory / "LOTTO.SET")) << spelling;
      std::filesystem::remove(directory / "LOTTO.SET");
    }
    // Only the directory named was written to.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(work.Path())) {
      names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{c.name});
  }
}

// A directory that is not there is named in the complaint in the locale's own bytes.
TEST_F(ArgumentCharset, AMissingDirectoryIsNamedInTheLocalesBytes) {
  ScratchDirectory work("lotto-argument-missing");
  ProcessOptions options;
  options.directory = work.String();
  options.environment = LocaleEnvironment(kLatin1Locale);
  options.withoutTerminal = true;
  std::vector<std::string> argv = NewYorkOptions("OHIO");
  argv.insert(argv.end(), {"-C", "caf\xe9"});
  const ProcessResult result = RunProcess(argv, options);
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.err.substr(0, result.err.find('\n')),
            "lotto-setup: -C: \"caf\xe9\": No such file or directory");
}

}  // namespace
}  // namespace formdriver
