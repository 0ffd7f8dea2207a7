// The fixture of the tests that work on real files: each test runs in a ScratchDirectory of its
// own, made the working directory for the test and removed afterwards with the old working
// directory back, even when the test failed; and the helpers that fill such a directory and
// compare it with what it should hold.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "support/ScratchDirectory.h"

// File name -> contents, for writing a set of files or comparing a directory with one.
using FileContents = std::map<std::string, std::string>;

class ScratchDirectoryTest : public ::testing::Test {
 protected:
  // The scratch directory goes into `parent`: the system's temporary directory, or
  // InMemoryTemporaryDirectory() for tests that run many whole runs and care for what the calls
  // do rather than for what reaches a disk.
  explicit ScratchDirectoryTest(
      std::filesystem::path parent = std::filesystem::temp_directory_path())
      : parent_(std::move(parent)) {}

  void SetUp() override;
  void TearDown() override;

  [[nodiscard]] const std::filesystem::path& Directory() const { return directory_->Path(); }

  // Every entry of the working directory with the contents of the ordinary files (a symbolic
  // link shows as "<link>", a directory as "<directory>", anything else as "<other>").
  static FileContents ReadAll();
  static void WriteFiles(const FileContents& files);
  static void WriteFile(const std::string& name, const std::string& contents);
  static std::string ReadFile(const std::string& name);
  // Removes everything in the working directory.
  static void Empty();

 private:
  std::filesystem::path parent_;
  std::unique_ptr<ScratchDirectory> directory_;
  std::unique_ptr<WorkingDirectoryScope> inside_;
};
