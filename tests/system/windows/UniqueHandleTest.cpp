// The handle owner closes each handle exactly once, whoever ends up holding it, and takes both
// of the system's "no handle" values for nothing open. Real handles (events) are used, and
// whether one is still open is asked of the system.
#include <gtest/gtest.h>
#include <windows.h>

#include <utility>

#include "system/windows/UniqueHandle.h"

namespace {

HANDLE NewEvent() {
  const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_NE(event, nullptr);
  return event;
}

bool IsOpen(HANDLE handle) {
  DWORD flags = 0;
  return ::GetHandleInformation(handle, &flags) != FALSE;
}

TEST(UniqueHandle, ClosesWhenItGoesOutOfScope) {
  const HANDLE event = NewEvent();
  {
    const UniqueHandle owner(event);
    EXPECT_TRUE(owner.Valid());
    EXPECT_TRUE(IsOpen(event));
  }
  EXPECT_FALSE(IsOpen(event));
}

TEST(UniqueHandle, AnExplicitCloseIsTheOnlyOne) {
  const HANDLE event = NewEvent();
  UniqueHandle owner(event);
  EXPECT_EQ(owner.Close(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_FALSE(owner.Valid());
  EXPECT_FALSE(IsOpen(event));
  // A handle opened meanwhile may have the same value; a second close must not reach it.
  const HANDLE next = NewEvent();
  EXPECT_EQ(owner.Close(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(IsOpen(next));
  ::CloseHandle(next);
}

TEST(UniqueHandle, AMovedHandleIsClosedByItsNewOwnerAlone) {
  const HANDLE event = NewEvent();
  UniqueHandle first(event);
  UniqueHandle second(std::move(first));
  EXPECT_FALSE(first.Valid());  // NOLINT(bugprone-use-after-move): moved from on purpose
  EXPECT_EQ(second.Get(), event);
  UniqueHandle third;
  third = std::move(second);
  EXPECT_TRUE(IsOpen(event));
  EXPECT_EQ(third.Close(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_FALSE(IsOpen(event));
}

TEST(UniqueHandle, TakesBothNoHandleValuesForNothingOpen) {
  for (const HANDLE none : {INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr)}) {
    UniqueHandle owner(none);
    EXPECT_FALSE(owner.Valid());
    EXPECT_EQ(owner.Close(), static_cast<DWORD>(ERROR_SUCCESS));
  }
}

}  // namespace
