// A fresh directory a test works in: created empty, made the working directory for the test, and
// removed again with the old working directory restored, even when the test failed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

// File name -> contents, for writing a set of files or comparing a directory with one.
using FileContents = std::map<std::string, std::string>;

class ScratchDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  [[nodiscard]] const std::filesystem::path& Directory() const { return directory_; }

  // Every entry of the working directory with the contents of the ordinary files (a directory
  // shows as "<directory>", anything else as "<other>").
  static FileContents ReadAll();
  static void WriteFiles(const FileContents& files);
  static void WriteFile(const std::string& name, const std::string& contents);
  static std::string ReadFile(const std::string& name);
  // Removes everything in the working directory.
  static void Empty();

 private:
  std::filesystem::path previous_;
  std::filesystem::path directory_;
};
