// The plain dialogue in a console of each code page a Windows user meets (437 and 850, the OEM
// defaults; 1252, the ANSI one; 65001, UTF-8), set with cmd's chcp before the program starts:
// québec typed is taken as québec, stored as the POSIX build stores it, and the dialogue's own
// lines show it back as typed, never as the UTF-8 bytes read in the code page (QU├⌐BEC).
#include <gtest/gtest.h>

#include <string>

#include "WineForm.h"

namespace wineform {
namespace {

class WineCodePage : public WineFormTest {};

TEST_F(WineCodePage, TypedQuebecIsJudgedAndShownAsTypedInEveryCodePage) {
  for (const char* codePage : {"437", "850", "1252", "65001"}) {
    SCOPED_TRACE(std::string("chcp ") + codePage);
    TmuxOptions plain;
    // cmd in the console too, as a user has it: the program is not the console's only process.
    plain.command = {"cmd", "/c",
                     std::string("chcp ") + codePage + " >nul & " +
                         WindowsPath(LOTTO_WINDOWS_SETUP_PATH) + " --plain --seed 42"};
    WineStart start;
    start.streamsToFiles = false;
    const TmuxSession& session = StartUnderWine(plain, start);
    ASSERT_TRUE(session.WaitForText(questiontable::ShownPrompt(0))) << session.Screen();
    session.SendBytes(
        "qu\xC3\xA9"
        "bec\r");
    ASSERT_TRUE(session.WaitForText(questiontable::ShownPrompt(1))) << session.Screen();
    // The rest of the New York run's answers.
    for (std::size_t i = 1; i < formdriver::kQuestions.size(); ++i) {
      session.SendBytes(formdriver::kNewYork[i] + "\r");
    }
    ASSERT_TRUE(
        session.WaitForText("QU\xC3\xA9"
                            "BEC"))
        << session.Screen();
    EXPECT_EQ(session.Screen().find("\xE2\x94\x9C"), std::string::npos) << session.Screen();
    session.SendBytes("y\r");
    ASSERT_TRUE(WaitForExit()) << session.Screen();
    EXPECT_EQ(session.ExitStatus(), 0) << session.Screen();
    EXPECT_EQ(DataFile("LOTTO.SET"), questiontable::SettingsFileOf(questiontable::kNewYorkSet, 0,
                                                                   "QU\x82"
                                                                   "BEC"));
  }
}

}  // namespace
}  // namespace wineform
