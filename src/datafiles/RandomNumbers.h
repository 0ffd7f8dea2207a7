// The run's one pseudo-random generator: seeded once at start from the clock and drawn from only
// when the ticket files are written. The algorithm is fixed here (not left to the standard
// library's distributions) so that a seed gives the same tickets on every platform.
#pragma once

#include <cstdint>

void SeedRandom(std::uint64_t seed);
// The next raw 32-bit output of the generator.
std::uint32_t RandomBits();
// A uniform whole number in 0 to n - 1, without modulo bias; n must be at least 1.
std::uint32_t Random(std::uint32_t n);
