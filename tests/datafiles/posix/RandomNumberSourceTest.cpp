// Where the names' numbers come from when the kernel's random source is not there: getrandom
// missing (ENOSYS, an old kernel or a system without it) or failing, then /dev/urandom; and
// where neither gives a number, the process's number and the clock, as the names of old were
// made. Each way the numbers differ at every draw, since a further draw is made because a name
// was taken, and a whole run gets its set.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "DataFileSets.h"
#include "ScriptedFileCalls.h"
#include "datafiles/DataFiles.h"
#include "datafiles/posix/PosixRandomNumber.h"
#include "support/ScratchDirectoryTest.h"

namespace {

constexpr int kDraws = 8;

// The system's calls with the kernel's random source failing as `errnum` says, and, where
// `deviceErrno` is not 0, /dev/urandom refused too.
class WithoutKernelRandom : public ScriptedFileCalls {
 public:
  WithoutKernelRandom(int errnum, int deviceErrno) : errno_(errnum) {
    if (deviceErrno != 0) {
      failEvery = "open-random";
      failErrno = deviceErrno;
    }
  }
  ssize_t KernelRandom(void* data, std::size_t /*size*/) override {
    (void)ScriptedFileCalls::KernelRandom(data, 0);  // recorded, nothing drawn
    errno = errno_;
    return -1;
  }

 private:
  int errno_;
};

std::size_t Count(const std::vector<ScriptedFileCalls::Call>& calls, const std::string& operation) {
  std::size_t count = 0;
  for (const ScriptedFileCalls::Call& call : calls) count += call.operation == operation ? 1 : 0;
  return count;
}

struct Fallback {
  const char* name;
  int errnum;
};

void PrintTo(const Fallback& row, std::ostream* out) {
  *out << row.name;
}

class RandomNumbers : public ScratchDirectoryTest {
 protected:
  // Draws kDraws numbers and runs a whole commit: each number another, the set whole.
  static void ExpectNumbersThatDifferAndAWholeRun() {
    std::set<std::uint64_t> drawn;
    for (int draw = 0; draw < kDraws; ++draw) drawn.insert(PosixRandomNumber());
    EXPECT_EQ(drawn.size(), std::size_t{kDraws});

    // A whole run gets its set so, with temporaries and backups of numbers of their own.
    WriteFiles(OldFiles());
    PrepareRun(49, 6);
    EXPECT_NO_THROW(CreateDataFiles(gLotterySettings));
    EXPECT_EQ(ReadAll(), ExpectedNewFiles(49, 6));
  }
};

class RandomNumberSource : public RandomNumbers, public ::testing::WithParamInterface<Fallback> {};

TEST_P(RandomNumberSource, WithoutGetrandomTheNumbersComeFromDevUrandomAndDifferAtEveryDraw) {
  const WithoutKernelRandom calls(GetParam().errnum, 0);
  ExpectNumbersThatDifferAndAWholeRun();
  EXPECT_GE(Count(calls.calls, "getrandom"), std::size_t{kDraws});
  EXPECT_EQ(Count(calls.calls, "getrandom"), Count(calls.calls, "open-random"))
      << "every number that getrandom did not give came from /dev/urandom";
}

INSTANTIATE_TEST_SUITE_P(Fallbacks, RandomNumberSource,
                         ::testing::Values(Fallback{"NoGetrandom", ENOSYS},
                                           Fallback{"GetrandomNotReady", EAGAIN},
                                           Fallback{"GetrandomRefused", EPERM}),
                         [](const auto& row) { return std::string(row.param.name); });

using NoRandomSource = RandomNumbers;

TEST_F(NoRandomSource, TheNumbersComeFromTheClockAndTheDrawAndStillDiffer) {
  const WithoutKernelRandom calls(ENOSYS, ENOENT);
  ExpectNumbersThatDifferAndAWholeRun();
  EXPECT_GE(Count(calls.calls, "open-random"), std::size_t{kDraws});
}

}  // namespace
