// Holding back the console-control events that end the process: a handler that is to end the run
// waits while the run's thread holds ending back, however deep the holds nest, and goes on once
// the outermost is let go.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "system/windows/EndingDeferral.h"

namespace {

TEST(EndingDeferral, AHandlerWaitsUntilTheOutermostHoldIsLetGo) {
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
  EXPECT_FALSE(handlerGoesOn.load()) << "an inner hold let go is still a hold";
  AllowEndingEvents();
  handler.join();
  EXPECT_TRUE(handlerGoesOn.load());
  // The handler keeps it: the process is about to end. Letting go more often than held changes
  // nothing.
  AllowEndingEvents();
}

}  // namespace
