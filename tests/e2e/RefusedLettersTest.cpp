// A refused value named in the user's own letters, run as a user runs the program: the value
// given on the command line in the locale's character set, the one line on standard error read
// byte for byte in the same set. The table holds the letters no PC has from several scripts,
// emoji, control characters, bytes that are not text and long values of multi-byte letters,
// each in a UTF-8 locale and, where the set can hold it, a Latin-1 one, and the letters of a
// KOI8-R and a TCVN5712-1 locale (MadeLocales.h).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "MadeLocales.h"
#include "ProcessRun.h"
#include "TerminalTest.h"
#include "support/ScratchDirectory.h"

namespace {

struct Refusal {
  const char* why;
  std::string state;      // the --state value, in the locale's bytes
  std::string complaint;  // the line on standard error after "lotto-setup: ", in the same bytes
};

std::string Times(int count, const std::string& piece) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

constexpr std::string_view kNotPc = " is not a character of the PC character set";
constexpr std::string_view kControl = " is a control character";
constexpr std::string_view kNotText = " is not a character in the locale's character set";

// The complaint as it names `shown` (the value as shown) and `character` (the one in the way,
// none when the value is refused whole), then the reason; built piece by piece, as a literal in
// front of a temporary trips a false -Wrestrict in GCC 12.
std::string Complaint(std::string_view shown, std::string_view character, std::string_view reason) {
  std::string complaint = "\"";
  complaint.append(shown).append("\"");
  if (!character.empty()) complaint.append(": \"").append(character).append("\"");
  complaint.append(reason).append("\n");
  return complaint;
}

class RefusedLetters : public ::testing::Test {
 protected:
  void Expect(const std::vector<Refusal>& table, const Environment& environment) {
    for (const Refusal& row : table) {
      SCOPED_TRACE(row.why);
      ProcessOptions options;
      options.directory = scratch_.String();
      options.environment = environment;
      options.withoutTerminal = true;
      std::vector<std::string> argv = questiontable::AnswerOptions(
          questiontable::kOhioSet, questiontable::IndexOf("StateName"), row.state);
      argv.insert(argv.begin(), LOTTO_SETUP_PATH);
      const ProcessResult result = RunProcess(argv, options);
      EXPECT_EQ(result.exitStatus, 2);
      EXPECT_EQ(result.out, "");
      const std::string first = result.err.substr(0, result.err.find('\n') + 1);
      EXPECT_EQ(first, std::string("lotto-setup: --state: ").append(row.complaint));
      EXPECT_TRUE(FilesIn(scratch_.String()).empty());
    }
  }

  ScratchDirectory scratch_{"lotto-refused"};
};

TEST_F(RefusedLetters, InAUtf8Locale) {
  const std::string kEuro = "\xe2\x82\xac";
  const std::string kBarredL = "\xc5\x81";
  const std::string kEAcute = "\xc3\xa9";
  const std::string kBeijing = "\xe5\x8c\x97";
  const std::string kGreek = "\xce\x91\xce\xb8\xce\xae\xce\xbd\xce\xb1";
  const std::string kCyrillic = "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0";
  const std::string kPolish = kBarredL + "\xc3\xb3" + "d\xc5\xba";
  const std::string kChinese = kBeijing + "\xe4\xba\xac\xe5\xb8\x82\xe5\x8c\xba";
  const std::string kEmoji = "\xf0\x9f\x8e\xb0";
  const std::vector<Refusal> table = {
      {"the euro sign", kEuro + "uro", Complaint(kEuro + "uro", kEuro, kNotPc)},
      {"Polish", kPolish, Complaint(kPolish, kBarredL, kNotPc)},
      {"Greek: the PC has the small alpha, not the capital", kGreek,
       Complaint(kGreek, "\xce\x91", kNotPc)},
      {"Cyrillic", kCyrillic, Complaint(kCyrillic, "\xd0\x9c", kNotPc)},
      {"Chinese", kChinese, Complaint(kChinese, kBeijing, kNotPc)},
      {"an emoji", "Lotto " + kEmoji, Complaint("Lotto " + kEmoji, kEmoji, kNotPc)},
      {"a letter with a mark the PC has no composition for", "Hue\xcc\xa3",
       Complaint("Hue\xcc\xa3", "e\xcc\xa3", kNotPc)},
      {"a tab", "NEW\tYORK", Complaint("NEW\\x09YORK", "\\x09", kControl)},
      {"Esc", "OH\x1b[2JIO", Complaint("OH\\x1b[2JIO", "\\x1b", kControl)},
      {"an 8-bit control", "OH\xc2\x9bIO", Complaint("OH\\u009bIO", "\\u009b", kControl)},
      {"invalid UTF-8: a Latin-1 byte",
       "Qu\xe9"
       "bec",
       Complaint("Qu\\xe9bec", "\\xe9", kNotText)},
      {"a character cut short", "OHIO\xe2\x82", Complaint("OHIO\\xe2\\x82", "\\xe2", kNotText)},
      {"forty accented letters are forty characters, shown whole", Times(40, kEAcute),
       Complaint(Times(40, kEAcute), "", " is not 4 to 16 characters")},
      {"seventy letters the PC lacks are cut at sixty characters", Times(70, kBarredL),
       Complaint(Times(57, kBarredL) + "...", kBarredL, kNotPc)},
      {"seventy Chinese characters", Times(70, kBeijing),
       Complaint(Times(57, kBeijing) + "...", kBeijing, kNotPc)},
      {"more than the line takes", Times(130, kEAcute),
       Complaint(Times(57, kEAcute) + "...", "", " is longer than 126 characters")},
  };
  Expect(table, {{"LC_ALL", "C.UTF-8"}, {"LANG", std::nullopt}});
}

TEST_F(RefusedLetters, InALatin1Locale) {
  if (!MakeLocale(kLatin1Locale)) {
    GTEST_SKIP() << "localedef could not make " << kLatin1Locale << " (the locales package)";
  }
  // Every byte is a character in Latin-1, so no value holds bytes that are not text there; its
  // letters the PC lacks are those such as \xe3, \xde and \xd8 (a with tilde, thorn, O with
  // stroke), shown back as those bytes.
  const std::string kThorshofn =
      "\xde\xf3rsh\xf6"
      "fn";
  const std::vector<Refusal> table = {
      {"Portuguese", "S\xe3o Paulo", Complaint("S\xe3o Paulo", "\xe3", kNotPc)},
      {"Icelandic", kThorshofn, Complaint(kThorshofn, "\xde", kNotPc)},
      {"the copyright sign", "Lotto\xa9", Complaint("Lotto\xa9", "\xa9", kNotPc)},
      {"a tab", "NEW\tYORK", Complaint("NEW\\x09YORK", "\\x09", kControl)},
      {"an 8-bit control, one byte in Latin-1", "OH\x85IO",
       Complaint("OH\\u0085IO", "\\u0085", kControl)},
      {"forty accented letters are forty characters, shown whole", Times(40, "\xe9"),
       Complaint(Times(40, "\xe9"), "", " is not 4 to 16 characters")},
      {"seventy letters the PC lacks are cut at sixty characters", Times(70, "\xd8"),
       Complaint(Times(57, "\xd8") + "...", "\xd8", kNotPc)},
  };
  Expect(table, LocaleEnvironment(kLatin1Locale));
}

// KOI8-R's letters are Cyrillic, which no PC character set of this program has, and its signs
// the PC lacks: each named in KOI8-R's own bytes.
TEST_F(RefusedLetters, InAKoi8Locale) {
  if (!MakeLocale(kKoi8Locale)) {
    GTEST_SKIP() << "localedef could not make " << kKoi8Locale << " (the locales package)";
  }
  const std::vector<Refusal> table = {
      {"Cyrillic capitals", "\xed\xef\xf3\xeb\xf7\xe1",
       Complaint("\xed\xef\xf3\xeb\xf7\xe1", "\xed", kNotPc)},
      {"a small Cyrillic letter after the PC's box drawing", "\xa5\xa0\xa8 \xc1",
       Complaint("\xa5\xa0\xa8 \xc1", "\xc1", kNotPc)},
      {"the copyright sign", "Lotto\xbf", Complaint("Lotto\xbf", "\xbf", kNotPc)},
  };
  Expect(table, LocaleEnvironment(kKoi8Locale));
}

// TCVN5712-1 has Vietnamese letters as one byte each, and combining marks: a letter is named
// as the user's set has it.
TEST_F(RefusedLetters, InATcvnLocale) {
  if (!MakeLocale(kTcvnLocale)) {
    GTEST_SKIP() << "localedef could not make " << kTcvnLocale << " (the locales package)";
  }
  const std::vector<Refusal> table = {
      {"a capital the PC lacks", "H\x80 N\x97I", Complaint("H\x80 N\x97I", "\x80", kNotPc)},
      {"O with circumflex and dot below as one byte, last", "HANO\x97",
       Complaint("HANO\x97", "\x97", kNotPc)},
  };
  Expect(table, LocaleEnvironment(kTcvnLocale));
}

// The same letters in the Latin-1 locale are taken: é is the PC's 82 hex.
TEST_F(RefusedLetters, ALatin1LettersThePcHasAreTaken) {
  if (!MakeLocale(kLatin1Locale)) {
    GTEST_SKIP() << "localedef could not make " << kLatin1Locale << " (the locales package)";
  }
  ProcessOptions options;
  options.directory = scratch_.String();
  options.environment = LocaleEnvironment(kLatin1Locale);
  options.withoutTerminal = true;
  const std::string quebec =
      "Qu\xe9"
      "bec";
  std::vector<std::string> argv = questiontable::AnswerOptions(
      questiontable::kOhioSet, questiontable::IndexOf("StateName"), quebec);
  argv.insert(argv.begin(), LOTTO_SETUP_PATH);
  const ProcessResult result = RunProcess(argv, options);
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

}  // namespace
