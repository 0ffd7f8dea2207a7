// lotto-setup --check: a look at the data directory that changes nothing and says whether the
// lottery program finds one whole, valid set there. One finding a line on standard output, each
// "SUBJECT: words": the settings LOTTO.SET holds under the form's own questions, then every data
// file (valid, missing, or what is wrong, line by line), every commit record with what the next
// run does with it, the leftovers of stopped runs and what kept the look from the whole
// directory; last the verdict on the set:
//
//   ENTER STATE NAME FOR LOTTERY       : NEW YORK
//   ...
//   LOTTO.SET: valid
//   TICKET1.LOT: line 3: 14 is there twice
//   .lotto-setup-commit: an unfinished commit: the next run rolls it forward, to the new set
//   set: not whole and valid; a commit unfinished
//
// Status 0 for one whole, valid set with nothing unfinished; 1 for anything missing, invalid or
// unfinished. Whether the files are the ones one run wrote together the directory cannot say
// once a commit is done (its record is gone then, and the lottery program's directory gets no
// file of ours to keep it): the check says whether each file is what a run writes for the
// settings LOTTO.SET holds, not which run wrote it.
#pragma once

#include <string>
#include <vector>

#include "datafiles/SetInspection.h"

inline constexpr int kCheckPassed = 0;
inline constexpr int kCheckFound = 1;

struct CheckReport {
  std::vector<std::string> lines;  // the findings, without line ends
  int status = kCheckPassed;
};

// The findings about what `inspection` found.
[[nodiscard]] CheckReport ReportOf(const SetInspection& inspection);

// Looks at the current directory and writes the findings to standard output. The status above;
// where the directory itself cannot be opened or read, one line on standard error and status 2,
// as for a directory the command line names that cannot be entered.
int CheckDataDirectory();
