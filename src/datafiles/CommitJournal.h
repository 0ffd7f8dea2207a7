// CommitJournal: puts a staged set of data files in place as one commit, so that the set in the
// directory is wholly the old one or wholly the new one after a failure, a signal or a crash at
// any moment (at the latest once the next run has looked), and finishes what a run that was
// stopped left half done. The lottery program reads the files together: a new LOTTO.SET beside
// old tickets is a set it cannot use.
//
// For each file F of the set there is its temporary T (written in full, flushed and closed by
// StagedFileSet before anything here) and, where an old F was there, a backup name B
// (RunFileNames.h). The commit record R lists them; its name says which way the set is going.
//
//   step  what is done                                              the set if stopped after it
//   1     each old F hard-linked as its backup B                    old: no record, the links
//                                                                   are stale leftovers
//   2     R (".lotto-setup-commit") created, written, flushed,      old while R is cut off;
//         closed; the directory flushed                             once whole, new (forward)
//   3     for each F in order: T renamed over F; where the file     new (forward)
//         system has no links, the old F is renamed to B first
//   4     the directory flushed
//   5     every B removed, R removed, the directory flushed         new
//
// A failure at 1 or 2 changes nothing: the links and R are removed, and the run ends with the
// failure, the set old. A failure at 3 (a refused rename) rolls the commit back:
//
//   6     R renamed to ".lotto-setup-rollback" (Rb), the directory  old (back)
//         flushed: from here on the set rolls back
//   7     for each F: B, where it exists, renamed over F (and       old (back)
//         removed if still there: a link of an F never replaced);
//         where there was no old F, F removed if T is gone (it was
//         put in place); then T removed; the directory flushed
//   8     Rb removed, the directory flushed                         old
//
// and the run ends with the failure of 3, the set old. A failure at 4 or 5 leaves the set new; the
// run reports it and leaves R for the next run to finish. Should 6 itself fail, R still says
// forward, and the next run finishes the set forward.
//
// Every run, under the directory's lock and before anything else, finishes each record it finds
// (the plain names by name, numbered ones in the listing):
//
//   R whole       forward from where it stands: for each F whose T is still there, B is made if
//                 it is missing, then T goes in place (3); then 4 and 5. Should that fail, it
//                 rolls back (6 to 8) as the run itself does.
//   Rb whole      back: 7 and 8, which skip what is done already.
//   not whole     cut off while it was written (2), so nothing was renamed: the temporaries and
//                 backups its whole lines name are removed, then the record.
//
// Each of these may be stopped anywhere and goes the same way when the next run takes it up again,
// so a crash during a recovery is recovered in turn. The direction changes only by the one rename
// at 6, before which nothing has been rolled back and after which nothing rolls forward again.
// Ending signals are deferred while a commit or a recovery runs, so a signal never stops one
// halfway: it takes effect once the set is whole. Only a crash can stop one, and that is what R is
// for; from 3 on, the stops that remove the run's temporaries (a fault, memory running out) leave
// them to R, while before it a record whose temporaries are gone leaves the set old.
//
// A record the user may not remove (another user's in a sticky directory, or marked immutable) is
// left alone, and this run's own record then takes a numbered name. Of the names in a record only
// those exactly of RunFileNames.h's patterns are ever renamed or removed.
//
// Nothing this user's runs could not have made is acted on, whoever runs, root above all (the
// sticky bit keeps nobody from planting a file, only from removing another's): a record is
// carried out only when it is a file of the user's own, writable by nobody else, with one name;
// and of its entries only those whose temporary and backup are such files too (a backup may have
// the data file's name beside its own). Any other record is skipped with a notice and the run
// goes on as if it were not there: the run writes every file of its set anew in any case, so
// nothing such a record names is left as it said.
//
// A rollback tries every file even when one fails, and keeps the record until all are back; a
// failure then says what it leaves: the old set, or one the next run finishes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "datafiles/DataFileNames.h"
#include "datafiles/FileOperations.h"
#include "datafiles/FilePort.h"

// One file of a commit, as the staged set hands it over.
struct CommitFile {
  DataFile file = DataFile::kSettings;
  std::string temporary;  // written in full, flushed, closed
  bool hasOld = false;    // a file (or symbolic link) of its name is there, to be kept until done
};

class CommitJournal {
 public:
  // `directory` is open and locked; `runNumber` makes the run's own names (its random number).
  CommitJournal(FilePort& port, PortDirectory& directory, std::uint64_t runNumber);

  // Finishes every record in the directory that the user may remove, as above. `listing` is the
  // directory's names, or none where it cannot be listed (only the plain names are found then).
  // Throws FileFailure.
  void Recover(const std::vector<std::string>* listing);

  // Puts `files` in place as one commit, in their order. Throws FileFailure: the set is old then,
  // unless every file was in place already (4, 5).
  void Commit(std::span<const CommitFile> files);

  // True after a commit that could not be rolled back: its record needs the temporaries still.
  [[nodiscard]] bool KeepsTemporaries() const { return keepsTemporaries_; }

  // Where one file of a commit stands.
  struct Entry {
    DataFile file = DataFile::kSettings;
    std::string temporary;
    std::optional<std::string> backup;  // none: there was no old file
    bool placed = false;                // T is in place under F
    bool backedUp = false;              // B exists
    bool moveAside = false;             // no links here: B is made by renaming the old F
    // Taken from a record: T or B holds a file this user's runs never made, so nothing of the
    // entry is carried out.
    bool foreign = false;
  };

  // What a name a record lists holds.
  enum class Standing {
    kAbsent,
    kOwn,      // a file of the user's own, with the names the commit would have left it
    kForeign,  // anything else: planted, and never acted on
  };

 private:
  void KeepBackup(Entry& entry);
  std::string WriteRecord(const std::vector<Entry>& entries);
  void UndoBeforeRecord(const std::vector<Entry>& entries, const std::string* record);
  void RollForward(const std::string& record, std::vector<Entry>& entries);
  // True when the set is wholly the old one again.
  bool RollBack(const std::string& record, const std::vector<Entry>& entries);
  void RestoreOldFiles(const std::string& record, const std::vector<Entry>& entries);
  void RecoverRecord(const std::string& name);
  [[nodiscard]] Standing Look(const std::string& name, std::optional<DataFile> file,
                              FileOperation operation, bool backup);
  void SkipForeign(const std::string& name);
  [[nodiscard]] std::string Unfinished();

  FilePort& port_;
  PortDirectory& directory_;
  std::uint64_t runNumber_;
  bool keepsTemporaries_ = false;
};
