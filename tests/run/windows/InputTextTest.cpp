// The plain dialogue's input turned into UTF-8: answer files in every encoding Windows tools
// write, however the reads split them, and the console's UTF-16 with a surrogate pair cut in
// two.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "run/windows/InputText.h"

namespace {

constexpr UINT kOem = 850;

// `bytes` through RedirectedInput in reads of `chunk` bytes, then cut at LF, each line judged.
std::vector<std::string> LinesOf(const std::string& bytes, std::size_t chunk, UINT codePage) {
  RedirectedInput input(codePage);
  std::string text;
  for (std::size_t at = 0; at < bytes.size(); at += chunk) {
    text += input.Take(std::string_view(bytes).substr(at, chunk));
  }
  text += input.Finish();
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(input.Line(text.substr(start, end - start)));
  }
  if (start < text.size()) lines.push_back(input.Line(text.substr(start)));
  return lines;
}

std::string Utf16(const std::wstring& text, bool little) {
  std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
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
  const struct {
    const char* encoding;
    std::string bytes;
    UINT codePage;
  } cases[] = {
      {"UTF-8",
       "qu\xC3\xA9"
       "bec\r\n49\r\ny\r\n",
       kOem},
      {"UTF-8 with its mark",
       "\xEF\xBB\xBF"
       "qu\xC3\xA9"
       "bec\r\n49\r\ny\r\n",
       kOem},
      {"UTF-16 LE with its mark",
       Utf16(L"qu\x00E9"
             L"bec\r\n49\r\ny\r\n",
             true),
       kOem},
      {"UTF-16 BE with its mark",
       Utf16(L"qu\x00E9"
             L"bec\r\n49\r\ny\r\n",
             false),
       kOem},
      {"OEM 850",
       "qu\x82"
       "bec\r\n49\r\ny\r\n",
       850},
      {"OEM 437",
       "qu\x82"
       "bec\r\n49\r\ny\r\n",
       437},
      {"ANSI 1252 in a console set to it (chcp 1252)",
       "qu\xE9"
       "bec\r\n49\r\ny\r\n",
       1252},
  };
  for (const auto& [encoding, bytes, codePage] : cases) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, bytes.size()}) {
      SCOPED_TRACE(std::string(encoding) + ", reads of " + std::to_string(chunk));
      EXPECT_EQ(LinesOf(bytes, chunk, codePage), expected);
    }
  }
}

TEST(RedirectedInput, AMarkIsNeverPartOfAnAnswerAndShortInputIsText) {
  EXPECT_EQ(LinesOf("\xEF\xBB\xBF", 1, kOem), std::vector<std::string>{});
  EXPECT_EQ(LinesOf("\xFF\xFE", 1, kOem), std::vector<std::string>{});
  EXPECT_EQ(LinesOf("y", 1, kOem), std::vector<std::string>{"y"});
  // The first byte of a mark, and nothing after it: a character of the code page.
  EXPECT_EQ(LinesOf("\xEF", 1, 437), std::vector<std::string>{"\xE2\x88\xA9"});
  // A mark in the middle of the input is not taken away here.
  EXPECT_EQ(LinesOf("y\n\xEF\xBB\xBFn", 4, kOem), (std::vector<std::string>{"y", "\xEF\xBB\xBFn"}));
}

TEST(Utf16Stream, JoinsASurrogatePairSplitBetweenReads) {
  Utf16Stream stream;
  EXPECT_EQ(stream.Take(L"a\xD83C"), "a");
  EXPECT_EQ(stream.Take(L"\xDFB2z"), "\xF0\x9F\x8E\xB2z");
  EXPECT_EQ(stream.Take(L"\xD83C"), "");
  EXPECT_EQ(stream.Finish(), "\xEF\xBF\xBD") << "a lone half is no character";
}

}  // namespace
