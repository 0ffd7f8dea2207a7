// The checked-in data file sets under tests/golden/, one directory per run beside the arguments
// that wrote it, and the byte-for-byte comparison of a directory with one of them (or of two
// directories). They pin the generator and every file format: a change to either shows here as
// a failed comparison.
//
//   six-picks   --seed 42 --state "new york" --numbers 49 --picks 6 --bonus yes --hits 3
//   five-picks  --seed 18446744073709551615 --state "  new jersey" --numbers 55 --picks 5
//               --bonus n --hits 2
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/WholeFile.h"

namespace golden {

inline std::string Directory(const std::string& name) {
  return std::string(LOTTO_TESTS_DIR) + "/golden/" + name;
}

// The answers and seed a golden set was written with, as command-line arguments: one on each
// line of tests/golden/NAME.arguments, which the package's own test (debian/tests) reads too.
inline std::vector<std::string> ArgumentsOf(const std::string& name) {
  std::ifstream file(std::string(LOTTO_TESTS_DIR) + "/golden/" + name + ".arguments");
  std::vector<std::string> arguments;
  for (std::string line; std::getline(file, line);) arguments.push_back(line);
  return arguments;
}

inline const std::vector<std::string> kSixPicks = ArgumentsOf("six-picks");
inline const std::vector<std::string> kFivePicks = ArgumentsOf("five-picks");

inline std::vector<std::string> DataFileNames(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name != ".gitattributes") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// True when `actual` holds exactly the files of `expected`, each byte for byte.
inline ::testing::AssertionResult SameFiles(const std::string& actual,
                                            const std::string& expected) {
  const std::vector<std::string> names = DataFileNames(expected);
  if (DataFileNames(actual) != names) {
    std::string listed;
    for (const std::string& name : DataFileNames(actual)) listed += " " + name;
    return ::testing::AssertionFailure() << actual << " holds" << listed;
  }
  for (const std::string& name : names) {
    const std::string got = WholeFile(std::filesystem::path(actual) / name);
    const std::string want = WholeFile(std::filesystem::path(expected) / name);
    if (got != want) {
      return ::testing::AssertionFailure() << name << " differs:\n" << got << "\nnot\n" << want;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace golden
