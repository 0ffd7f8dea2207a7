// Filling a scratch directory and reading it back.
#include "support/ScratchDirectoryTest.h"

#include <fstream>
#include <sstream>

// Runs each test inside a directory of its own: SetUp makes it and enters it, and TearDown undoes
// both. The helpers use bare relative names, so they act on that directory only between the two
// calls.
void ScratchDirectoryTest::SetUp() {
  directory_ = std::make_unique<ScratchDirectory>("lotto-test", parent_);
  inside_ = std::make_unique<WorkingDirectoryScope>(directory_->Path());
}

void ScratchDirectoryTest::TearDown() {
  // Leaves the directory before removing it: Windows, for one, does not remove a directory that is
  // a process's working directory.
  inside_.reset();
  directory_.reset();
}

FileContents ScratchDirectoryTest::ReadAll() {
  FileContents files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    // Asked first, because is_directory and is_regular_file follow a link and would answer for its
    // target.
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
  ASSERT_TRUE(out.good()) << name;
}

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
