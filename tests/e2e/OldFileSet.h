// A directory that already holds the data files of an earlier run, each recognisable, and the
// checks over it after a run that was ended or killed: every data file is its complete old or
// its complete new self, and no temporary of the writing is left. The run these tests make is
// the New York one of FormDriver.h (49 numbers, six picks), so all seven files are written.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FormDriver.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/ListFileTexts.h"
#include "support/WholeFile.h"

namespace oldfileset {

inline constexpr int kNumbers = 49;
inline constexpr int kPicks = 6;
inline constexpr std::string_view kTemporaryPrefix = ".lotto-setup-tmp.";

// The data files in the order the program writes and places them.
inline std::vector<std::string> DataFileNamesInOrder() {
  std::vector<std::string> names;
  for (const DataFile file : DataFilesForRun(kPicks)) names.emplace_back(DataFileName(file));
  return names;
}

// An earlier run's file: shorter than any new one and unlike it, so a half-written or mixed file
// is neither.
inline std::string OldContents(const std::string& name) {
  return "OLD " + name + " OF AN EARLIER RUN\r\n";
}

inline void PlantOldFiles(const std::string& directory) {
  for (const std::string& name : DataFileNamesInOrder()) {
    std::ofstream(std::filesystem::path(directory) / name, std::ios::binary) << OldContents(name);
  }
}

// True when `contents` is the whole of what the New York run writes into `name`.
inline ::testing::AssertionResult IsNewContents(const std::string& name,
                                                const std::string& contents) {
  std::string expected;
  if (name == "LOTTO.SET") {
    expected = std::string(formdriver::kNewYorkSettings);
  } else if (name == "LOTTO.DEF") {
    expected = DefaultSetText();
  } else if (name == "LOTTO.LST") {
    expected = SetListText();
  } else if (name == "WHEEL.LST") {
    expected = WheelListText();
  } else {
    return formdriver::IsTicketFile(contents, kPicks, kNumbers);
  }
  if (contents == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << contents << "\" is not \"" << expected << "\"";
}

// The temporaries of any run left in `directory`.
inline std::vector<std::string> TemporariesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(kTemporaryPrefix)) names.push_back(name);
  }
  return names;
}

// Every data file is there and its complete old contents (`newCount` 0), or the first
// `newCount` of them in writing order are their complete new contents and the rest old.
inline ::testing::AssertionResult FirstFilesAreNew(const std::string& directory,
                                                   std::size_t newCount) {
  const std::vector<std::string> names = DataFileNamesInOrder();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string path = directory + "/" + names[i];
    if (!std::filesystem::exists(path)) {
      return ::testing::AssertionFailure() << names[i] << " is missing";
    }
    const std::string contents = WholeFile(path);
    if (i < newCount) {
      if (auto fresh = IsNewContents(names[i], contents); !fresh) {
        return ::testing::AssertionFailure()
               << names[i] << " is not its new self: " << fresh.message();
      }
    } else if (contents != OldContents(names[i])) {
      return ::testing::AssertionFailure()
             << names[i] << " is not its old self: \"" << contents << "\"";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace oldfileset
