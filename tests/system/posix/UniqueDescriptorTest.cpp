// The descriptor owner closes each descriptor exactly once, whoever ends up holding it, and says
// what the close reported.
#include <gtest/gtest.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "system/posix/UniqueDescriptor.h"

namespace {

std::vector<int> gClosed;
int gCloseErrno = 0;

// Stands in for close(): records the descriptor and fails when told to.
int RecordClose(int fd) {
  gClosed.push_back(fd);
  if (gCloseErrno == 0) return 0;
  errno = gCloseErrno;
  return -1;
}

class UniqueDescriptorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gClosed.clear();
    gCloseErrno = 0;
  }
};

TEST_F(UniqueDescriptorTest, ClosesOnceWhenItGoesOutOfScope) {
  { const UniqueDescriptor owner(7, RecordClose); }
  EXPECT_EQ(gClosed, std::vector<int>{7});
}

TEST_F(UniqueDescriptorTest, AnExplicitCloseIsTheOnlyOne) {
  {
    UniqueDescriptor owner(7, RecordClose);
    EXPECT_EQ(owner.Close(), 0);
    EXPECT_EQ(owner.Get(), -1);
    EXPECT_EQ(owner.Close(), 0);
  }
  EXPECT_EQ(gClosed, std::vector<int>{7});
}

TEST_F(UniqueDescriptorTest, AFailedCloseGivesItsErrnoAndIsNotMadeAgain) {
  for (const int errnum : {EIO, EINTR, EDQUOT}) {
    SCOPED_TRACE(errnum);
    gClosed.clear();
    gCloseErrno = errnum;
    {
      UniqueDescriptor owner(9, RecordClose);
      EXPECT_EQ(owner.Close(), errnum);
    }
    EXPECT_EQ(gClosed, std::vector<int>{9});
  }
}

TEST_F(UniqueDescriptorTest, OnlyTheLastHolderCloses) {
  {
    UniqueDescriptor first(5, RecordClose);
    UniqueDescriptor second(std::move(first));
    UniqueDescriptor third(6, RecordClose);
    third = std::move(second);  // 6 is closed here, 5 changes hands
    EXPECT_EQ(gClosed, std::vector<int>{6});
    EXPECT_EQ(third.Get(), 5);
  }
  EXPECT_EQ(gClosed, (std::vector<int>{6, 5}));
}

TEST_F(UniqueDescriptorTest, NothingOpenIsNothingToClose) {
  {
    UniqueDescriptor none;
    EXPECT_EQ(none.Close(), 0);
    const UniqueDescriptor failedOpen(-1, RecordClose);
  }
  EXPECT_TRUE(gClosed.empty());
}

}  // namespace
