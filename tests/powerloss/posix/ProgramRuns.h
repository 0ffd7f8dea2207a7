// Running the program (or strace with the program) from the power-loss test: in a given
// directory, with standard input from /dev/null, its standard error kept, a file-size limit where
// asked, and an alarm against a hang. Safe to call from several threads at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/QuestionTable.h"

struct ProgramOutcome {
  int exitStatus = -1;  // -1 when a signal ended it
  int signal = 0;
  std::string err;
};

// The answers and the seed of one run of the program.
struct RunAnswers {
  questiontable::Answers answers;
  std::uint64_t seed;
};

// The program's arguments for `answers`, the program's path first.
std::vector<std::string> ProgramArguments(const std::string& program, const RunAnswers& answers);

// Runs `argv` (argv[0] a path, or a name on PATH) in `directory` with the umask 022 and the
// test's environment with `environment` ("NAME=value") over it; with `noRoomToWrite` under a
// file-size limit of nothing, so that the program fails at its first write (101) after finishing
// whatever it finds.
ProgramOutcome RunInDirectory(const std::vector<std::string>& argv,
                              const std::filesystem::path& directory, bool noRoomToWrite = false,
                              const std::vector<std::string>& environment = {});

// True when strace runs and may trace a child here.
bool StraceWorks();
