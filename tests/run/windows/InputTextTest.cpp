// The plain dialogue's input turned into UTF-8: answer files in every encoding Windows tools
// write, however the reads split them; lines of a code page that the ANSI and the console's
// code page read differently, refused with both readings; and the console's UTF-16 with a
// surrogate pair cut in two.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <variant>
#include <vector>

#include "run/windows/InputText.h"

namespace {

const InputCodePage kAnsi1252 = {1252, "the ANSI code page"};
const InputCodePage kOem437 = {437, "the console's code page"};
const InputCodePage kOem850 = {850, "the console's code page"};

// A line as the tests compare it: its text, or "unclear:" and each reading's code page and text.
std::string Shown(const std::variant<std::string, UnclearLine>& line) {
  if (const auto* text = std::get_if<std::string>(&line)) return *text;
  std::string shown = "unclear:";
  for (const CodePageReading& reading : std::get<UnclearLine>(line).readings) {
    // Piece by piece: a literal in front of a temporary trips a false -Wrestrict in GCC 12.
    shown += ' ';
    shown += std::to_string(reading.codePage.number);
    shown += '=';
    shown += reading.text;
  }
  return shown;
}

// `bytes` through RedirectedInput in reads of `chunk` bytes, then cut at LF, each line judged.
std::vector<std::string> LinesOf(const std::string& bytes, std::size_t chunk,
                                 InputCodePage ansi = kAnsi1252, InputCodePage console = kOem850) {
  RedirectedInput input(ansi, console);
  std::string text;
  for (std::size_t at = 0; at < bytes.size(); at += chunk) {
    text += input.Take(std::string_view(bytes).substr(at, chunk));
  }
  text += input.Finish();
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(Shown(input.Line(text.substr(start, end - start))));
  }
  if (start < text.size()) lines.push_back(Shown(input.Line(text.substr(start))));
  return lines;
}

std::string Utf16(const std::wstring& text, bool little, bool marked = true) {
  std::string bytes;
  if (marked) bytes = little ? "\xFF\xFE" : "\xFE\xFF";
  for (const wchar_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>((unit >> 8) & 0xFF);
    bytes += little ? low : high;
    bytes += little ? high : low;
  }
  return bytes;
}

TEST(RedirectedInput, EveryWindowsEncodingGivesTheSameAnswers) {
  const std::vector<std::string> expected = {
      "qu\xC3\xA9"
      "bec\r",
      "49\r", "y\r"};
  const std::wstring answers =
      L"qu\x00E9"
      L"bec\r\n49\r\ny\r\n";
  const struct {
    const char* encoding;
    std::string bytes;
    InputCodePage console;
  } cases[] = {
      {"UTF-8",
       "qu\xC3\xA9"
       "bec\r\n49\r\ny\r\n",
       kOem850},
      {"UTF-8 with its mark",
       "\xEF\xBB\xBF"
       "qu\xC3\xA9"
       "bec\r\n49\r\ny\r\n",
       kOem850},
      {"UTF-16 LE with its mark", Utf16(answers, true), kOem850},
      {"UTF-16 BE with its mark", Utf16(answers, false), kOem850},
      {"UTF-16 LE without a mark", Utf16(answers, true, false), kOem850},
      {"UTF-16 BE without a mark", Utf16(answers, false, false), kOem850},
      {"ANSI 1252 in a console set to it (chcp 1252)",
       "qu\xE9"
       "bec\r\n49\r\ny\r\n",
       {1252, "the console's code page"}},
  };
  for (const auto& [encoding, bytes, console] : cases) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, bytes.size()}) {
      SCOPED_TRACE(std::string(encoding) + ", reads of " + std::to_string(chunk));
      EXPECT_EQ(LinesOf(bytes, chunk, kAnsi1252, console), expected);
    }
  }
}

// Lines without a mark that are not UTF-8, as Notepad's "ANSI", PowerShell 5.1's Set-Content
// (the ANSI code page) and cmd's echo (the console's) write them, in the code pages of several
// countries: where both pages read text and the texts differ, the line is refused with both;
// where one of them has a control character or no character at all there, the other is it.
TEST(RedirectedInput, ALineTheTwoCodePagesReadDifferentlyIsRefusedWithBoth) {
  const struct {
    const char* file;
    std::string line;
    InputCodePage ansi;
    InputCodePage console;
    std::string shown;
  } cases[] = {
      {"Zurich with u umlaut, ANSI 1252, console 437", "Z\xFCrich", kAnsi1252, kOem437,
       // Z\u00FCrich, Z\u207Frich
       "unclear: 1252=Z\xC3\xBCrich 437=Z\xE2\x81\xBFrich"},
      {"Quebec with e acute, ANSI 1252, console 850",
       "Qu\xE9"
       "bec",
       kAnsi1252, kOem850,
       // Qu\u00E9bec, Qu\u00DAbec
       "unclear: 1252=Qu\xC3\xA9"
       "bec 850=Qu\xC3\x9A"
       "bec"},
      {"Quebec with e acute, cmd's echo in 437",
       "qu\x82"
       "bec",
       kAnsi1252, kOem437,
       // qu\u201Abec, qu\u00E9bec
       "unclear: 1252=qu\xE2\x80\x9A"
       "bec 437=qu\xC3\xA9"
       "bec"},
      {"Lodz, ANSI 1250, console 852",
       "\xA3\xF3\x64\x9F",
       {1250, "the ANSI code page"},
       {852, "the console's code page"},
       // \u0141\u00F3d\u017A, \u00FA\u02C7d\u010D
       "unclear: 1250=\xC5\x81\xC3\xB3\x64\xC5\xBA 852=\xC3\xBA\xCB\x87\x64\xC4\x8D"},
      {"a Russian word, ANSI 1251, console 866",
       "\xCF\xF0\xE8\xE2\xE5\xF2",
       {1251, "the ANSI code page"},
       {866, "the console's code page"},
       "unclear: 1251=\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 "
       "866=\xE2\x95\xA7\xD0\x81\xD1\x88\xD1\x82\xD1\x85\xD0\x84"},
      {"a Greek word, ANSI 1253, console 737",
       "\xC1\xE8\xE7",
       {1253, "the ANSI code page"},
       {737, "the console's code page"},
       "unclear: 1253=\xCE\x91\xCE\xB8\xCE\xB7 737=\xE2\x94\xB4\xCF\x8B\xCF\x8D"},
      {"one byte, a letter in both", "\xEF", kAnsi1252, kOem437,
       "unclear: 1252=\xC3\xAF 437=\xE2\x88\xA9"},
      {"Zurich, cmd's echo in 437: 0x81 is no character of 1252", "z\x81rich", kAnsi1252, kOem437,
       "z\xC3\xBCrich"},
      {"a control character in one reading: 0x9D is a C1 control in 1252", "\x9D", kAnsi1252,
       kOem437, "\xC2\xA5"},
      {"one code page for both (chcp 1252)",
       "Z\xFCrich",
       kAnsi1252,
       {1252, "the console's code page"},
       "Z\xC3\xBCrich"},
      {"the console in UTF-8 (chcp 65001): the ANSI page alone",
       "Z\xFCrich",
       kAnsi1252,
       {CP_UTF8, "the console's code page"},
       "Z\xC3\xBCrich"},
      {"Windows set to UTF-8 throughout: no code page reads it",
       "Z\xFCrich",
       {CP_UTF8, "the ANSI code page"},
       {CP_UTF8, "the console's code page"},
       "unclear:"},
      {"a Shift-JIS lead byte with nothing after it",
       "\x81",
       {932, "the ANSI code page"},
       {932, "the console's code page"},
       "unclear:"},
  };
  for (const auto& [file, line, ansi, console, shown] : cases) {
    SCOPED_TRACE(file);
    EXPECT_EQ(LinesOf(line + "\n", line.size() + 1, ansi, console),
              std::vector<std::string>{shown});
  }
}

TEST(RedirectedInput, TheRefusalShowsBothReadingsAndSaysToSaveAsUtf8) {
  RedirectedInput input(kAnsi1252, kOem437);
  ASSERT_EQ(input.Take("Z\xFCrich\n"), "Z\xFCrich\n");
  const auto line = input.Line("Z\xFCrich");
  ASSERT_TRUE(std::holds_alternative<UnclearLine>(line));
  EXPECT_EQ(UnclearLineMessage(std::get<UnclearLine>(line), 3),
            "standard input, line 3, is not UTF-8: it reads \"Z\xC3\xBCrich\" in the ANSI code "
            "page (1252) but \"Z\xE2\x81\xBFrich\" in the console's code page (437); save the "
            "answers as UTF-8 (nothing was written)");
  UnclearLine none;
  none.tried = {{932, "the ANSI code page"}};
  EXPECT_EQ(UnclearLineMessage(none, 1),
            "standard input, line 1, is not UTF-8 and no text in the ANSI code page (932); save "
            "the answers as UTF-8 (nothing was written)");
  EXPECT_EQ(UnclearLineMessage(UnclearLine{}, 1),
            "standard input, line 1, is not UTF-8; save the answers as UTF-8 (nothing was "
            "written)");
}

TEST(RedirectedInput, AMarkIsNeverPartOfAnAnswerAndShortInputIsText) {
  EXPECT_EQ(LinesOf("\xEF\xBB\xBF", 1), std::vector<std::string>{});
  EXPECT_EQ(LinesOf("\xFF\xFE", 1), std::vector<std::string>{});
  EXPECT_EQ(LinesOf("y", 1), std::vector<std::string>{"y"});
  // The first bytes of a mark, and nothing after them: the characters of the code pages.
  EXPECT_EQ(LinesOf("\xEF", 1, kAnsi1252, {1252, "the console's code page"}),
            std::vector<std::string>{"\xC3\xAF"});
  EXPECT_EQ(LinesOf("\xEF\xBB", 1, kAnsi1252, {1252, "the console's code page"}),
            std::vector<std::string>{"\xC3\xAF\xC2\xBB"});
  // A mark in the middle of the input is not taken away here.
  EXPECT_EQ(LinesOf("y\n\xEF\xBB\xBFn", 4), (std::vector<std::string>{"y", "\xEF\xBB\xBFn"}));
  // Two zero bytes are no UTF-16: no letter has them both.
  EXPECT_EQ(LinesOf(std::string("\0\0y", 3), 1),
            (std::vector<std::string>{std::string("\0\0y", 3)}));
}

TEST(Utf16Stream, JoinsASurrogatePairSplitBetweenReads) {
  Utf16Stream stream;
  EXPECT_EQ(stream.Take(L"a\xD83C"), "a");
  EXPECT_EQ(stream.Take(L"\xDFB2z"), "\xF0\x9F\x8E\xB2z");
  EXPECT_EQ(stream.Take(L"\xD83C"), "");
  EXPECT_EQ(stream.Finish(), "\xEF\xBF\xBD") << "a lone half is no character";
}

}  // namespace
