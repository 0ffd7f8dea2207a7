// SetInspection: a look at the data directory that changes nothing, for a check of it. It reads
// what each data file's name holds, finds each commit record and what the next run of this
// user's would do with it (CommitJournal::CourseOf, the very decision a run acts on), and the
// temporaries and backups stopped runs left, and it writes nothing: no recovery, no removal, no
// lock file. It shares the directory's lock, so that no run's commit is under way while it
// reads; where the lock cannot be had so, the names are looked at once more after the reading,
// and the reading is done again while a run changed them meanwhile.
//
// Judging what the files hold is for the floors above: the form's rules judge LOTTO.SET's lines,
// and the text files' own forms (TextFileLine.h, TicketTexts.h) the rest.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "datafiles/CommitJournal.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/FilePort.h"

// What a data file's name holds.
struct InspectedFile {
  DataFile file = DataFile::kSettings;
  NameInfo::Kind kind = NameInfo::Kind::kAbsent;
  std::string contents;  // an ordinary file's bytes
  bool tooLong = false;  // longer than any file the program writes: only the first bytes read
  // The system's words where the name could not be looked at or the file read.
  std::optional<std::string> unreadable;
};

// A commit record, or something under a record's name.
struct InspectedRecord {
  std::string name;
  CommitJournal::Course course = CommitJournal::Course::kNone;
  NameInfo info;      // what the name holds
  std::string owner;  // whose it is, where it is not the user's own file
  // Why it could not be looked into, where it could not: "cannot read ...: Permission denied".
  std::optional<std::string> unreadable;
};

struct SetInspection {
  ReadingLock lock = ReadingLock::kHeld;
  bool listed = true;                    // false: the directory may be searched but not listed
  std::vector<InspectedFile> files;      // every data file, in writing order
  std::vector<InspectedRecord> records;  // the names a record may have that hold something
  // Temporaries and backups in the listing that no record looked at names.
  std::vector<std::string> leftovers;
  // False where runs kept changing the names while they were read, each time it was tried.
  bool steady = true;
};

// Looks at the current directory through `port`. Throws FileFailure where the directory itself
// cannot be opened or its lock waited for; what a single name holds that cannot be read is told
// in the inspection instead.
[[nodiscard]] SetInspection InspectDataDirectory(FilePort& port);
