// The expected file sets of a run, for comparing a directory with: what a run with given answers
// and seed writes, an old set of recognisably different files for it to replace, and the one
// question that matters after any failure: is the set of data files wholly the old one or wholly
// the new one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/FileFailure.h"
#include "support/ScratchDirectoryTest.h"

inline constexpr std::uint64_t kTestSeed = 1234;
inline constexpr std::uint64_t kOtherSeed = 98765;

// Fills gLotterySettings for a lottery of `pickCount` of `numberCount` and seeds the generator.
void PrepareRun(int numberCount, int pickCount, std::uint64_t seed = kTestSeed);
// The files a run prepared by PrepareRun(numberCount, pickCount, seed) must leave.
FileContents ExpectedNewFiles(int numberCount, int pickCount, std::uint64_t seed = kTestSeed);
// One old file of every data file name, each longer than its new contents.
FileContents OldFiles();
// True for a name that one of the run's temporaries could have.
bool LooksTemporary(const std::string& name);
// The names of the program's own files in `found`: temporaries, backups, records, the lock.
std::vector<std::string> LeftoversIn(const FileContents& found);

// Runs CreateDataFiles and returns the failure it ends with; fails the test when it succeeds.
FileFailure RunExpectingFailure();

// "old" when every data file in `found` is its `old` self (absent where `old` has none), "new"
// when every one is its `fresh` self (a file the new set does not have, its old self), else
// "mixed:" and what each file is.
std::string SetState(const FileContents& found, const FileContents& old, const FileContents& fresh);
