// Deferring the console-control events that end the process: a handler that is to end the run
// waits while the run's thread defers ending, however deep the deferrals nest, and goes on once
// the outermost is released.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "system/windows/EndingDeferral.h"

namespace {

TEST(EndingDeferral, AHandlerWaitsUntilTheOutermostDeferralIsReleased) {
  DeferEndingEvents();
  DeferEndingEvents();
  std::atomic<bool> handlerGoesOn{false};
  std::thread handler([&] {
    AwaitEndingAllowed();
    handlerGoesOn = true;
  });
  // A chance for the handler to go on, which it must not take.
  ::Sleep(200);
  EXPECT_FALSE(handlerGoesOn.load());
  AllowEndingEvents();
  ::Sleep(200);
  EXPECT_FALSE(handlerGoesOn.load()) << "an inner deferral released is still a deferral";
  AllowEndingEvents();
  handler.join();
  EXPECT_TRUE(handlerGoesOn.load());
  // The handler keeps it: the process is about to end. Releasing more often than deferred changes
  // nothing.
  AllowEndingEvents();
}

}  // namespace
