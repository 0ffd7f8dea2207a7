// The generator gives the same numbers for a seed on every platform, and draws stay in range.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "datafiles/RandomNumbers.h"

namespace {

TEST(RandomNumbers, SeedGivesTheReferencePcg32Sequence) {
  // The output of the PCG reference demo for pcg32_srandom_r(42, 54).
  SeedRandom(42);
  for (const std::uint32_t expected :
       {0xa15c02b7U, 0x7b47f409U, 0xba1d3330U, 0x83d2f293U, 0xbfa4784bU, 0xcbed606eU}) {
    EXPECT_EQ(RandomBits(), expected);
  }
}

TEST(RandomNumbers, SeedingAgainRestartsTheSequence) {
  SeedRandom(2024);
  std::vector<std::uint32_t> first(8);
  for (std::uint32_t& value : first) value = RandomBits();
  SeedRandom(2024);
  for (const std::uint32_t value : first) EXPECT_EQ(RandomBits(), value);
}

TEST(RandomNumbers, BoundedDrawsAreFixedForASeed) {
  SeedRandom(2024);
  for (const std::uint32_t expected : {0U, 17U, 43U, 23U, 26U, 6U, 13U, 34U, 44U, 1U}) {
    EXPECT_EQ(Random(49), expected);
  }
  // A bound above 2^31 rejects more than a quarter of the raw values: the redraw shows here.
  SeedRandom(7);
  for (const std::uint32_t expected :
       {2757016003U, 1815248828U, 76943330U, 106683480U, 2106498799U, 499128206U}) {
    EXPECT_EQ(Random(3000000000U), expected);
  }
}

TEST(RandomNumbers, BoundedDrawStaysInRange) {
  SeedRandom(99);
  for (const std::uint32_t n : {1U, 2U, 3U, 33U, 49U, 55U, 0x80000001U, 0xffffffffU}) {
    SCOPED_TRACE(n);
    for (int i = 0; i < 2000; ++i) ASSERT_LT(Random(n), n);
  }
}

TEST(RandomNumbers, EveryValueOfASmallBoundIsReached) {
  SeedRandom(5);
  std::array<int, 55> seen{};
  for (int i = 0; i < 5500; ++i) ++seen.at(Random(55));
  for (std::size_t value = 0; value < seen.size(); ++value) {
    EXPECT_GT(seen[value], 0) << value;
  }
}

}  // namespace
