// The wait for a file another program holds for a moment: how long it is, in which steps, and
// which refusals it waits out (a sharing violation, access denied) and which it does not.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "datafiles/windows/BusyRetry.h"

namespace {

TEST(BusyRetry, WaitsAboutOneSecondInGrowingSteps) {
  const DWORD total =
      std::accumulate(std::begin(kBusyRetryStepsMs), std::end(kBusyRetryStepsMs), DWORD{0});
  EXPECT_GE(total, 900U);
  EXPECT_LE(total, 1100U);
  EXPECT_TRUE(std::is_sorted(std::begin(kBusyRetryStepsMs), std::end(kBusyRetryStepsMs)));
}

TEST(BusyRetry, TriesAgainOnlyWhileTheFileIsHeld) {
  const struct {
    DWORD error;
    int failures;  // attempts that fail before one succeeds; -1: none succeeds
    BOOL result;
    std::size_t attempts;
    const char* why;
  } cases[] = {
      {ERROR_SHARING_VIOLATION, 0, TRUE, 1, "what succeeds at once is not waited for"},
      {ERROR_SHARING_VIOLATION, 3, TRUE, 4, "a scanner that releases the file after a moment"},
      {ERROR_ACCESS_DENIED, 2, TRUE, 3, "a delete pending or a handle without delete sharing"},
      {ERROR_LOCK_VIOLATION, 1, TRUE, 2, "a range locked for a moment"},
      {ERROR_SHARING_VIOLATION, -1, FALSE, std::size(kBusyRetryStepsMs) + 1,
       "a file held for good: refused after the last step"},
      {ERROR_FILE_NOT_FOUND, -1, FALSE, 1, "a missing file is no busy file"},
      {ERROR_DISK_FULL, -1, FALSE, 1, "nor is a full disk"},
  };
  for (const auto& [error, failures, result, attempts, why] : cases) {
    SCOPED_TRACE(why);
    std::size_t tried = 0;
    std::vector<DWORD> pauses;
    const BOOL done = RetryWhileBusy(
        [&, error = error, failures = failures] {
          ++tried;
          if (failures >= 0 && tried > static_cast<std::size_t>(failures)) return TRUE;
          ::SetLastError(error);
          return FALSE;
        },
        [&](DWORD ms) { pauses.push_back(ms); });
    EXPECT_EQ(done, result);
    EXPECT_EQ(tried, attempts);
    EXPECT_EQ(pauses.size(), attempts - 1);
    if (!done) {
      EXPECT_EQ(::GetLastError(), error) << "the caller reports the last refusal";
    }
  }
}

}  // namespace
