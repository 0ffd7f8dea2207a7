// A file's bytes, all of them, as the tests compare what a run wrote or left: read in binary, so
// CR LF stays as it is on every platform. Empty when the file is missing or cannot be read,
// which every comparison with a file that ought to be there then shows.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string WholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}
