// The names the file port gives Windows: absolute, in the `\\?\` form that takes paths past 260
// characters, for a drive and for a share alike, and the current directory's name whole.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "datafiles/windows/LongPaths.h"

namespace {

TEST(LongPathOf, GivesEveryAbsolutePathItsLongForm) {
  const struct {
    std::wstring full;
    std::wstring longForm;
  } cases[] = {
      {LR"(C:\LOTTO\LOTTO.SET)", LR"(\\?\C:\LOTTO\LOTTO.SET)"},
      {LR"(\\server\share\LOTTO\LOTTO.SET)", LR"(\\?\UNC\server\share\LOTTO\LOTTO.SET)"},
      {LR"(\\?\C:\LOTTO\LOTTO.SET)", LR"(\\?\C:\LOTTO\LOTTO.SET)"},
      {LR"(\\.\C:\LOTTO\LOTTO.SET)", LR"(\\.\C:\LOTTO\LOTTO.SET)"},
  };
  for (const auto& [full, longForm] : cases) {
    EXPECT_EQ(LongPathOf(full), longForm);
  }
}

TEST(PathHere, IsTheNameInTheCurrentDirectory) {
  wchar_t here[MAX_PATH] = {};
  ASSERT_NE(::GetCurrentDirectoryW(MAX_PATH, here), 0U);
  std::wstring directory = here;
  if (directory.back() != L'\\') directory += L'\\';
  EXPECT_EQ(PathHere("LOTTO.SET"), LongPathOf(directory + L"LOTTO.SET"));
  EXPECT_EQ(PathHere(".lotto-setup-tmp.TICKET1.LOT.4711"),
            LongPathOf(directory + L".lotto-setup-tmp.TICKET1.LOT.4711"));
}

}  // namespace
