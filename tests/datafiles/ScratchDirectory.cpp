// The scratch-directory fixture shared by the tests that write real files.
#include "ScratchDirectory.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

void ScratchDirectoryTest::SetUp() {
  // The old working directory has to be noted before anything can fail, because TearDown goes back
  // to it even when the rest of SetUp did not run.
  previous_ = std::filesystem::current_path();
  std::string pattern =
      (std::filesystem::temp_directory_path() / "lotto-datafiles-XXXXXX").string();
  // mkdtemp replaces the six X's in the string's own buffer, so pattern holds the real path
  // afterwards. If it fails, the assertion leaves SetUp with directory_ still empty, and TearDown
  // then removes nothing.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  directory_ = pattern;
  std::filesystem::current_path(directory_);
}

void ScratchDirectoryTest::TearDown() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  if (!directory_.empty()) {
    // A test may have left the directory unreadable or its files read-only.
    std::filesystem::permissions(directory_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(directory_, ignored);
  }
}

FileContents ScratchDirectoryTest::ReadAll() {
  FileContents files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    // Links are tested first because is_directory and is_regular_file follow a link and would
    // report its target.
    if (entry.is_symlink()) {
      files[name] = "<link>";
    } else if (entry.is_directory()) {
      files[name] = "<directory>";
    } else if (entry.is_regular_file()) {
      files[name] = ReadFile(name);
    } else {
      files[name] = "<other>";
    }
  }
  return files;
}

void ScratchDirectoryTest::WriteFiles(const FileContents& files) {
  for (const auto& [name, contents] : files) WriteFile(name, contents);
}

void ScratchDirectoryTest::WriteFile(const std::string& name, const std::string& contents) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << contents;
  // A failed assertion returns from WriteFile alone, so WriteFiles still goes on to the next name.
  ASSERT_TRUE(out.good()) << name;
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string ScratchDirectoryTest::ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

void ScratchDirectoryTest::Empty() {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::filesystem::remove_all(entry.path());
  }
}
