// The system's words for an error, as a sentence quotes them: no line end, no closing full stop.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "system/windows/SystemMessage.h"

namespace {

// Looks up several common Windows error codes, and one number that has no text, and checks the
// wording that comes back. The last test builds its expected sentence from SystemMessage itself,
// so it pins only the joining colon and blank.
TEST(SystemMessage, IsTheSystemsWordsWithoutLineEndOrFullStop) {
  for (const DWORD error : {ERROR_ACCESS_DENIED, ERROR_FILE_NOT_FOUND, ERROR_DISK_FULL,
                            ERROR_WRITE_PROTECT, ERROR_SHARING_VIOLATION}) {
    SCOPED_TRACE(error);
    const std::string words = SystemMessage(error);
    // Stops the test here, because back() on an empty string is undefined.
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.find_first_of("\r\n"), std::string::npos) << words;
    EXPECT_NE(words.back(), '.') << words;
    EXPECT_NE(words.back(), ' ') << words;
  }
  EXPECT_NE(SystemMessage(ERROR_ACCESS_DENIED).find("ccess denied"), std::string::npos);
}

TEST(SystemMessage, ANumberWithoutWordsIsNamedByItself) {
  // The fallback prints the number in decimal: 0x2FFFFFFF is 805306367.
  EXPECT_EQ(SystemMessage(0x2FFFFFFF), "error 805306367");
}

TEST(WithSystemReason, PutsTheWordsBehindWhatFailed) {
  EXPECT_EQ(WithSystemReason("cannot create LOTTO.SET", ERROR_ACCESS_DENIED),
            "cannot create LOTTO.SET: " + SystemMessage(ERROR_ACCESS_DENIED));
}

}  // namespace
