// The data files the utility produces, and the routines that write them: the one path every file
// takes. CreateDataFiles is what the form calls after the confirmation, with the run's settings
// record. It opens the set of the run's files (StagedFileSet: the directory locked, every name
// checked), hands the set to WriteSettingsFile and WriteTicketFiles, which writes the lists and
// the ticket files and, for a lottery played with wheels, calls WriteWheelList; each writer puts
// each of its files through ReplaceFile, which stages it into the set. Then the set is committed
// as one, so that no old file is ever lost or left half-written. A failed file operation throws
// FileFailure; every old file then stays as it was, unless the failure says otherwise.
#pragma once

#include <string_view>

#include "datafiles/DataFileNames.h"
#include "datafiles/LotterySettings.h"

class StagedFileSet;

// The whole file set from `settings`: LOTTO.SET, the lists, the ticket files and (for a lottery
// played with wheels) WHEEL.LST, each written in full, then all put in place together.
void CreateDataFiles(const LotterySettings& settings);

// LOTTO.SET from `settings`, into `set`.
void WriteSettingsFile(StagedFileSet& set, const LotterySettings& settings);
// Everything after the settings file, into `set`, in this order: LOTTO.DEF, LOTTO.LST, the three
// ticket files (their tickets drawn in this order from the run's generator) and, for a lottery
// played with wheels, WHEEL.LST. An old WHEEL.LST of a lottery played without wheels is left as
// it is.
void WriteTicketFiles(StagedFileSet& set, const LotterySettings& settings);
// WHEEL.LST, into `set`.
void WriteWheelList(StagedFileSet& set);

// Replaces `file` with `contents` as part of `set`: written in full into a temporary beside it
// now, put in place over the old file when the set is committed. Where FileExists finds an old
// file it is kept until then, so that a commit that cannot finish puts it back. (windows.h makes
// ReplaceFile a macro for the Win32 call: a file that includes both undefines it first.)
void ReplaceFile(StagedFileSet& set, DataFile file, std::string_view contents);
