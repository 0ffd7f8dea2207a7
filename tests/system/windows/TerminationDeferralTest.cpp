// Deferring the console-control events that end the process: a handler that is to end the run
// waits while the run's thread defers ending, however deep the deferrals nest, and goes on once
// the outermost is released.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "system/windows/TerminationDeferral.h"

namespace {

TEST(TerminationDeferral, AHandlerWaitsUntilTheOutermostDeferralIsReleased) {
  DeferTerminationEvents();
  DeferTerminationEvents();
  std::atomic<bool> handlerGoesOn{false};
  std::thread handler([&] {
    AwaitTerminationAllowed();
    handlerGoesOn = true;
  });
  // A chance for the handler to go on, which it must not take.
  ::Sleep(200);
  EXPECT_FALSE(handlerGoesOn.load());
  AllowTerminationEvents();
  ::Sleep(200);
  EXPECT_FALSE(handlerGoesOn.load()) << "an inner deferral released is still a deferral";
  AllowTerminationEvents();
  handler.join();
  EXPECT_TRUE(handlerGoesOn.load());
  // The handler keeps it: the process is about to end. Releasing more often than deferred changes
  // nothing.
  AllowTerminationEvents();
}

}  // namespace
