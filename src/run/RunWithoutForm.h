// The two runs that do without the form: the files written from the answers given on the
// command line, and the plain dialogue on standard input and output. Neither opens the terminal
// or changes it beyond what canonical input needs; files, report and codes are the form's. A
// signal that ends either (Ctrl-C included: by SIGINT on POSIX, with status 255 on Windows,
// nothing written) removes the files not yet in place, as in the form.
#pragma once

#include <cstdint>

#include "datafiles/LotterySettings.h"

// Writes the data files from `answers`, the generator seeded with `seed`. 0 after a normal run;
// a file failure ends the process through the fatal error stop, its words before its report.
int RunFromAnswers(const LotterySettings& answers, std::uint64_t seed);

// Runs the plain dialogue, the generator seeded with `seed`. 0 after a normal run; 1 when the
// input ends before a confirmation or a stream fails (nothing is written then); a file failure
// ends the process through the fatal error stop, its words before its report.
int RunPlainOnStandardStreams(std::uint64_t seed);
