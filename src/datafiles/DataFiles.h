// The data files the utility produces, and the routines that write them. CreateDataFiles is
// what the form calls after the confirmation: it writes the whole set from gLotterySettings so
// that no old file is ever lost or left half-written, and throws FileFailure when a file
// operation fails (every old file then stays as it was).
#pragma once

#include <string_view>

#include "datafiles/DataFileNames.h"

// The whole file set: checks every name first, writes LOTTO.SET, the lists, the ticket files
// and (for a lottery played with wheels) WHEEL.LST, each complete, then puts them in place
// together.
void CreateDataFiles();

// The writers, in the order CreateDataFiles runs them. They are called inside it; called on their
// own, each replaces just its own files the same safe way.
void WriteSettingsFile();
void WriteTicketFiles();
void WriteWheelList();

// Writes `contents` as the new `file` of the run in progress (in full, not yet in place): the
// replacing itself happens when the whole set is put in place.
void ReplaceFile(DataFile file, std::string_view contents);
