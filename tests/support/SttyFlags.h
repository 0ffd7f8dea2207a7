// Reading the settings `stty -a` prints: whether a terminal flag is set.
#pragma once

#include <sstream>
#include <string>

// True when the words of `stty -a` hold `flag` as it is (not negated: "-echo" is not "echo").
inline bool HasFlag(const std::string& sttyWords, const std::string& flag) {
  std::istringstream words(sttyWords);
  std::string word;
  while (words >> word) {
    if (!word.empty() && word.back() == ';') word.pop_back();
    if (word == flag) return true;
  }
  return false;
}
