// The names of the program's own files beside the data files, and the exact patterns by which
// any run knows them again. A run's names carry a number of its own, drawn from the system's
// random source so that nobody can take them in advance (older runs used their process number,
// and those names are known all the same), and a number drawn anew for every further attempt
// where a stale file that may not be removed holds a name already.
//
//   .lotto-setup-tmp.LOTTO.SET.4711   the new LOTTO.SET, written in full, not yet in place
//   .lotto-setup-old.LOTTO.SET.4711   the old LOTTO.SET, kept while the set is put in place
//   .lotto-setup-commit               the commit record while the set rolls forward
//   .lotto-setup-rollback             the same record, renamed once the set rolls back
//   .lotto-setup-commit.4711          the record, and its renamed self, where a stale record
//   .lotto-setup-rollback.4711        that may not be removed holds the plain name
//
// A name is one of them only when it matches exactly: the prefix, one of the seven data file
// names where there is one, and a decimal number. Nothing else is ever renamed or removed by a
// run, whatever a record in the directory may list.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "datafiles/DataFileNames.h"

[[nodiscard]] std::string TemporaryName(DataFile file, std::string_view number);
[[nodiscard]] std::string BackupName(DataFile file, std::string_view number);
// The data file whose temporary (or backup) `name` is exactly; none for any other name.
[[nodiscard]] std::optional<DataFile> TemporaryOf(std::string_view name);
[[nodiscard]] std::optional<DataFile> BackupOf(std::string_view name);

// Which way a commit record says the set is going.
enum class RecordDirection {
  kForward,  // the new files are going into place
  kBack,     // the old files are being restored: a rollback
};

struct RecordName {
  RecordDirection direction = RecordDirection::kForward;
  std::string number;  // empty for the plain name
};

// ".lotto-setup-commit", ".lotto-setup-rollback.4711", ...
[[nodiscard]] std::string NameOfRecord(const RecordName& record);
// What `name` is as a record's name; none when it is not one exactly.
[[nodiscard]] std::optional<RecordName> RecordNameOf(std::string_view name);
