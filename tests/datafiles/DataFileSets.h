// The expected file sets of a run, for comparing a directory with: what a run with given answers
// and seed writes, and an old set of recognisably different files for it to replace.
#pragma once

#include <cstdint>

#include "support/ScratchDirectoryTest.h"

inline constexpr std::uint64_t kTestSeed = 1234;

// Fills gLotterySettings for a lottery of `pickCount` of `numberCount` and seeds the generator.
void PrepareRun(int numberCount, int pickCount, std::uint64_t seed = kTestSeed);
// The files a run prepared by PrepareRun(numberCount, pickCount, seed) must leave.
FileContents ExpectedNewFiles(int numberCount, int pickCount, std::uint64_t seed = kTestSeed);
// One old file of every data file name, each longer than its new contents.
FileContents OldFiles();
// True for a name that one of the run's temporaries could have.
bool LooksTemporary(const std::string& name);
