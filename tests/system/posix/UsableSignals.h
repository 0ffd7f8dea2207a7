// Every signal number the C library lets a program use, for the tests that go through all of
// them: the standard ones below 32 and the real-time range (the numbers between are the
// library's own).
#pragma once

#include <csignal>
#include <vector>

inline std::vector<int> UsableSignals() {
  std::vector<int> signals;
  for (int signal = 1; signal < 32; ++signal) signals.push_back(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}
