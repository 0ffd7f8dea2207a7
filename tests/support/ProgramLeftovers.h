// What a run of the program may leave behind in a directory besides the data files: the names of
// its own files (temporaries, backups, the commit record, the lock), all of which begin with
// ".lotto-setup".
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// The names of the program's own files left in `directory`, sorted.
inline std::vector<std::string> LeftoversIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".lotto-setup")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}
