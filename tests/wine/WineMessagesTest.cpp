// A message with letters outside ASCII as the Windows program writes it: on the console in
// Unicode, shown as the letters they are whatever the console's code page (chcp 437, 850), and
// to a file as UTF-8, the bytes the program wrote. The message is the refusal of an answer file
// saved as ANSI, which shows the line as the ANSI code page and as the console's read it; on the
// console it goes through a handle opened for writing alone (cmd's 2>CON), which answers no
// GetConsoleMode.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "WineForm.h"
#include "support/ScratchDirectory.h"

namespace wineform {
namespace {

// Zürich, as Notepad's "ANSI" (1252) saves it, and how code pages 1252 and 437 read it.
constexpr char kZurichAnsi[] = "Z\xFCrich";
constexpr char kZurich[] = "Z\xC3\xBCrich";
constexpr char kZurichIn437[] = "Z\xE2\x81\xBFrich";  // Z, U+207F, rich
// España, which 437 and 850 alike read as Espa±a.
constexpr char kEspanaAnsi[] =
    "Espa\xF1"
    "a";
constexpr char kEspana[] =
    "Espa\xC3\xB1"
    "a";
constexpr char kEspanaInOem[] =
    "Espa\xC2\xB1"
    "a";

class WineMessages : public WineFormTest {
 protected:
  void SetUp() override {
    WineFormTest::SetUp();
    if (IsSkipped()) return;
    answers_ = std::make_unique<ScratchDirectory>("lotto-wine-messages");
    for (const auto& [name, state] :
         {std::pair{"zurich.txt", kZurichAnsi}, std::pair{"espana.txt", kEspanaAnsi}}) {
      // The state's name, the New York run's other answers and the confirmation, in lines.
      std::ofstream file(answers_->Path() / name, std::ios::binary);
      file << state << "\r\n";
      for (std::size_t i = 1; i < formdriver::kQuestions.size(); ++i) {
        file << formdriver::kNewYork[i] << "\r\n";
      }
      file << "y\r\n";
    }
  }
  [[nodiscard]] std::string AnswerFile(const char* name) const {
    return WindowsPath((answers_->Path() / name).string());
  }
  // The refusal's line in UTF-8: the ANSI code page's reading, and the console's in `codePage`.
  static std::string Refusal(const std::string& ansi, const std::string& console,
                             const std::string& codePage) {
    return "lotto-setup: standard input, line 1, is not UTF-8: it reads \"" + ansi +
           "\" in the ANSI code page (1252) but \"" + console + "\" in the console's code page (" +
           codePage + "); save the answers as UTF-8 (nothing was written)";
  }

 private:
  std::unique_ptr<ScratchDirectory> answers_;
};

TEST_F(WineMessages, OnTheConsoleTheLettersShowInEveryCodePage) {
  for (const char* codePage : {"437", "850"}) {
    SCOPED_TRACE(std::string("chcp ") + codePage);
    TmuxOptions plain;
    plain.command = {"cmd", "/c",
                     std::string("chcp ") + codePage + " >nul & " +
                         WindowsPath(LOTTO_WINDOWS_SETUP_PATH) + " --plain < " +
                         AnswerFile("espana.txt") + " 2>CON"};
    WineStart start;
    start.streamsToFiles = false;
    const TmuxSession& session = StartUnderWine(plain, start);
    ASSERT_TRUE(WaitForExit()) << session.Screen();
    EXPECT_EQ(session.ExitStatus(), 1);
    // Standard error is the console (2>CON: wine's own standard error is its debug file). The
    // pane wraps the line at 80 columns: the screen's rows joined again.
    std::string joined;
    const std::string screen = session.Screen();
    for (std::size_t row = 0; row < screen.size();) {
      const std::size_t end = std::min(screen.find('\n', row), screen.size());
      joined += screen.substr(row, end - row);
      row = end + 1;
    }
    EXPECT_NE(joined.find(Refusal(kEspana, kEspanaInOem, codePage)), std::string::npos) << screen;
    EXPECT_TRUE(DataFileNames().empty());
  }
}

TEST_F(WineMessages, InAFileTheyAreUtf8) {
  TmuxOptions plain;
  plain.command = {LOTTO_WINDOWS_SETUP_PATH, "--plain", "<", AnswerFile("zurich.txt")};
  const TmuxSession& session = StartUnderWine(plain);
  ASSERT_TRUE(WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 1);
  EXPECT_EQ(session.Stderr(), Refusal(kZurich, kZurichIn437, "437") + "\n");
  EXPECT_TRUE(DataFileNames().empty());
}

}  // namespace
}  // namespace wineform
