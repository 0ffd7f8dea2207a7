// The run's pseudo-random generator: PCG32 (O'Neill's pcg32_random_r, XSH-RR output over a 64-bit
// linear congruential state) with the reference stream increment, and the reference bounded draw
// (pcg32_boundedrand_r) that rejects the few raw values that would bias a plain modulo.
#include "datafiles/RandomNumbers.h"

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// pcg32_srandom_r's stream selector 54 turned into the increment it uses: (54 << 1) | 1.
constexpr std::uint64_t kIncrement = (54ULL << 1U) | 1U;

// PCG32_INITIALIZER, so that an unseeded generator still gives a defined sequence.
std::uint64_t gState = 0x853c49e6748fea9bULL;

void Step() {
  gState = gState * kMultiplier + kIncrement;
}

}  // namespace

void SeedRandom(std::uint64_t seed) {
  gState = 0;
  Step();
  gState += seed;
  Step();
}

std::uint32_t RandomBits() {
  const std::uint64_t old = gState;
  Step();
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
  const auto rotation = static_cast<std::uint32_t>(old >> 59U);
  return (xorshifted >> rotation) | (xorshifted << ((0U - rotation) & 31U));
}

std::uint32_t Random(std::uint32_t n) {
  // 2^32 mod n: the raw values below it are the surplus that would make low results likelier.
  const std::uint32_t threshold = (0U - n) % n;
  for (;;) {
    const std::uint32_t bits = RandomBits();
    if (bits >= threshold) return bits % n;
  }
}
