// The data files the utility produces, and the routines that write them. CreateDataFiles is
// what the form calls after the confirmation, with the run's settings record: it writes the
// whole set from it so that no old file is ever lost or left half-written, and throws
// FileFailure when a file operation fails (every old file then stays as it was).
#pragma once

#include <string_view>

#include "datafiles/DataFileNames.h"
#include "datafiles/LotterySettings.h"

// The whole file set from `settings`: checks every name first, writes LOTTO.SET, the lists, the
// ticket files and (for a lottery played with wheels) WHEEL.LST, each complete, then puts them
// in place together.
void CreateDataFiles(const LotterySettings& settings);

// The writers of the parts of the set, each replacing just its own files, the same safe way and
// from the same texts as CreateDataFiles. They read gLotterySettings.
// LOTTO.SET.
void WriteSettingsFile();
// The lists, the three ticket files and, for a lottery played with wheels, WHEEL.LST.
void WriteTicketFiles();
// WHEEL.LST.
void WriteWheelList();

// Replaces `file` with `contents`: written in full beside it, then put in place over it.
void ReplaceFile(DataFile file, std::string_view contents);
