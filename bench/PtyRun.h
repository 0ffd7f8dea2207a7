// PtyRun: runs one command in a fresh pseudo-terminal of 80x25, as a user would run it in an
// xterm, types a scripted dialogue into it and measures what it costs: the time until the first
// prompt shows, the bytes the command writes to the terminal (in total and in answer to each
// key), and its peak memory. Every wait is bounded; a command that stalls is killed, so a run
// always ends with a result.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct PtyRunOptions {
  std::string program;
  std::vector<std::string> arguments;  // after the program's name
  // The terminal type the program is told: xterm-256color erases in the background colour,
  // tmux-256color does not, so the program paints every cell itself there.
  std::string term = "xterm-256color";
  // The locale every target is told (LC_ALL), so that all are measured in the same one; empty:
  // the benchmark's own environment.
  std::string locale;
  // Each answer is typed one byte at a time and followed by CR.
  std::vector<std::string> answers;
  // The run counts as started once this text has arrived.
  std::string firstPrompt;
  // Output is taken as finished when nothing more came for this long.
  std::chrono::milliseconds settle{20};
  // The longest any single wait may take (first prompt, answer to a key, exit).
  std::chrono::milliseconds deadline{5000};
  // Keep what each key drew, to be shown with --trace.
  bool keepKeyOutput = false;
};

struct KeyOutput {
  char key = 0;
  std::size_t bytes = 0;
  std::string output;  // only with keepKeyOutput
};

struct PtyRunResult {
  bool promptSeen = false;
  double firstPromptMs = 0;          // from fork to the arrival of the first prompt's text
  std::size_t firstScreenBytes = 0;  // everything before the first key
  std::size_t totalBytes = 0;
  std::size_t echoBytes = 0;  // in answer to printable keys only
  int printableKeys = 0;
  long peakKiB = 0;
  long firstPromptPeakKiB = -1;  // resident at most until the first screen was complete
  bool exited = false;           // ended by itself rather than by a signal
  int exitStatus = -1;
  int signal = 0;
  int filesLeft = 0;  // entries in the working directory when it ended
  std::vector<KeyOutput> keys;
  std::string failure;  // why the run did not go through; empty when it did

  [[nodiscard]] bool Succeeded() const { return failure.empty() && exited && exitStatus == 0; }
  [[nodiscard]] double EchoBytesPerKey() const {
    return printableKeys == 0 ? 0.0 : static_cast<double>(echoBytes) / printableKeys;
  }
};

PtyRunResult RunInPty(const PtyRunOptions& options);
