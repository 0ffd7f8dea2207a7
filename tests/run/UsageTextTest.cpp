// The texts --help and --version show, on each platform: what they must say and must not, and
// that every line fits an 80-column terminal.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "run/UsageText.h"
#include "support/QuestionTable.h"

namespace {

// Each platform's words, with what they must and must not say: a Windows user reads of C:\LOTTO,
// /? and the zip's LICENSE.txt, never of /usr/share, /srv or TERM.
struct PlatformCase {
  const char* platform;
  const HelpWords& words;
  std::string directoryExample;
  std::vector<std::string> usageSays;
  std::vector<std::string> usageNeverSays;
  std::string licenceSays;
  std::vector<std::string> versionNeverSays;
};

std::vector<PlatformCase> PlatformCases() {
  return {
      {"POSIX",
       kPosixHelpWords,
       "-C /srv/lotto",
       {"lotto-setup -h | --help | -V | --version\n", "TERM=dumb gets it by itself,\n"},
       {"C:\\", "/?", ".txt"},
       "/usr/share/doc/lotto-setup/copyright",
       {".txt"}},
      {"Windows",
       kWindowsHelpWords,
       "-C C:\\LOTTO",
       {"lotto-setup /? | -h | --help | -V | --version\n", "colour. Every run gets it while\n"},
       {"TERM", "/srv", "/usr"},
       "(see LICENSE.txt, which comes with lotto-setup.exe).",
       {"/usr", "copyright)"}},
  };
}

TEST(UsageText, EndsItsLastLine) {
  for (const PlatformCase& c : PlatformCases()) {
    SCOPED_TRACE(c.platform);
    const std::string usage = UsageText(c.words);
    ASSERT_FALSE(usage.empty());
    EXPECT_EQ(usage.back(), '\n');
    EXPECT_EQ(usage.rfind("Usage: lotto-setup", 0), 0u);
  }
}

// A screen reader reads --help from its top: the plain dialogue is named in the first paragraph,
// for whom it is, and the one-time setting and its override are in the text.
TEST(UsageText, NamesThePlainDialogueForScreenReadersInItsFirstParagraph) {
  for (const PlatformCase& c : PlatformCases()) {
    SCOPED_TRACE(c.platform);
    const std::string usage = UsageText(c.words);
    const std::size_t first = usage.find("\n\n") + 2;
    const std::string paragraph = usage.substr(first, usage.find("\n\n", first) - first);
    EXPECT_NE(paragraph.find("screen reader"), std::string::npos) << paragraph;
    EXPECT_NE(paragraph.find("cannot address the cursor"), std::string::npos) << paragraph;
    EXPECT_NE(paragraph.find("--plain"), std::string::npos) << paragraph;
    EXPECT_LT(paragraph.find("--plain"), paragraph.find("full-screen form")) << paragraph;
    EXPECT_NE(usage.find("LOTTO_SETUP_PLAIN=1"), std::string::npos);
    EXPECT_NE(usage.find("--form then shows the form"), std::string::npos);
  }
}

TEST(UsageText, FitsEightyColumnsAndShowsEveryOptionWithAnExample) {
  for (const PlatformCase& c : PlatformCases()) {
    SCOPED_TRACE(c.platform);
    const std::string usage = UsageText(c.words);
    std::istringstream lines(usage);
    std::vector<std::string> optionLines;
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(line.size(), 80U) << line;
      if (line.starts_with("  -")) optionLines.push_back(line);
    }
    // The answers' options first, in the order of the questions.
    std::vector<std::string> examples;
    examples.reserve(questiontable::kQuestions.size() + 7);
    for (const questiontable::QuestionRow& question : questiontable::kQuestions) {
      examples.emplace_back(question.example);
    }
    for (const std::string& other :
         {std::string("--plain"), std::string("--form"), std::string("--check"), c.directoryExample,
          std::string("--seed 42"), std::string("--help"), std::string("--version")}) {
      examples.push_back(other);
    }
    ASSERT_EQ(optionLines.size(), examples.size());
    for (std::size_t i = 0; i < examples.size(); ++i) {
      EXPECT_TRUE(optionLines[i].ends_with(examples[i])) << optionLines[i];
    }
    for (const std::string& says : c.usageSays) {
      EXPECT_NE(usage.find(says), std::string::npos) << says;
    }
    for (const std::string& never : c.usageNeverSays) {
      EXPECT_EQ(usage.find(never), std::string::npos) << never;
    }
  }
  EXPECT_TRUE(UsageHint().starts_with("Usage: lotto-setup"));
  EXPECT_NE(UsageHint().find("--help"), std::string::npos);
  EXPECT_EQ(UsageHint().find('\n'), UsageHint().size() - 1) << "one line";
}

// The GNU form: the name and version alone on the first line, then who holds the copyright and
// under which licence, each line a whole line that fits the terminal.
TEST(VersionText, IsTheVersionThenTheCopyrightAndTheLicence) {
  for (const PlatformCase& c : PlatformCases()) {
    SCOPED_TRACE(c.platform);
    const std::string text = VersionText(c.words);
    ASSERT_TRUE(text.ends_with('\n'));
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find('\n', start);
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(lines[0], "lotto-setup " LOTTO_VERSION);
    EXPECT_EQ(lines[1], "Copyright (C) 2026 The lotto-setup authors");
    EXPECT_TRUE(lines[2].starts_with("License: MIT ")) << lines[2];
    EXPECT_NE(lines[2].find(c.licenceSays), std::string::npos) << lines[2];
    for (const std::string& never : c.versionNeverSays) {
      EXPECT_EQ(text.find(never), std::string::npos) << never;
    }
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), 79U) << line;
      EXPECT_EQ(line.find_first_of("\r\t"), std::string::npos) << line;
    }
  }
}

}  // namespace
