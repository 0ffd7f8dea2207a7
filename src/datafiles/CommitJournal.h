// CommitJournal: puts a staged set of data files in place as one commit, so that the set in the
// directory is wholly the old one or wholly the new one after a failure, a signal, a crash or a
// power loss at any moment (at the latest once the next run has looked), and finishes what a run
// that was stopped left half done. The lottery program reads the files together: a new LOTTO.SET
// beside old tickets is a set it cannot use.
//
// For each file F of the set there is its temporary T (written in full, flushed and closed by
// StagedFileSet before anything here) and, where an old F was there, a backup name B
// (RunFileNames.h). The commit record R lists them with what tells each file from any other
// (CommitRecord.h): T's identity and the new bytes' checksum, the old file's identity, and its
// bytes' checksum where it is moved aside rather than linked. Its name says which way the set is
// going. Each step is on the disk before the next relies on it; "flushed" is fsync, of a file or of
// the directory (which makes the names made, renamed and removed in it durable; a file's own fsync
// need not).
//
//   step  what is done                                             the set if stopped after it
//   1     each old F hard-linked as its backup B (where the file   old: no record; the links
//         system has no links, a free name is chosen for it)       are leftovers
//   2     the directory flushed: every T and B named on the disk   old
//   3     R (".lotto-setup-commit") created, written, flushed,     old while R is cut off or
//         closed                                                   its name not yet durable;
//                                                                  once whole, new (forward)
//   4     the directory flushed: R named on the disk               new (forward)
//   5     for each F in order: T renamed over F; where the file    new (forward)
//         system has no links, the old F is renamed to B first
//   6     the directory flushed: the renames on the disk           new
//   7     every B removed, then R                                  new
//
// A failure at 1 or 2 changes nothing: the links are removed, and the run ends with the failure,
// the set old. A failure at 3 removes R and leaves the set old. A failure to flush at 4 leaves R
// with its temporaries for the next run, which finishes the set (forward if every T is there,
// else back), and says so. A failure at 5 (a refused rename) rolls the commit back:
//
//   8     R renamed to ".lotto-setup-rollback" (Rb), the directory  old (back)
//         flushed: from here on the set rolls back
//   9     for each F: B renamed over F (or removed, where it is     old (back)
//         still a second name of an F never replaced); where there
//         was no old F, F removed where it holds this commit's new
//         file; every T still there removed
//   10    the directory flushed, then Rb removed                    old
//
// and the run ends with the failure of 5, the set old. A failure at 6 leaves R for the next run
// and says that it must be run again; one at 7 leaves the set new and leftovers the next run
// removes. Should 8 fail, R still says forward, and the next run finishes the set.
//
// Every run, under the directory's lock, once every data file's name has passed its checks and
// before anything else is written, finishes each record of its user's that it finds (the plain
// names by name, numbered ones in the listing). What each name holds is looked at first, and a
// name counts as holding what the record says only while it does: T is this user's file with one
// name and the recorded identity or the new bytes; F is "new" when it holds the new bytes, "old"
// when it is the old file (the recorded identity, a second name of B, the old bytes, or, rolling
// back, what stands where B is gone: only the rollback takes B), or absent where there was no old
// file or the old one is at B; B is this user's file with the old identity, or a second name of F,
// or a file of the user's own with no other name (with the old bytes, where the record has them).
// Then:
//
//   R whole        forward when every F is new, or old with its T there: for each F still old,
//                  B is made if it is missing, T goes in place (5); then 6 and 7. Otherwise (a T
//                  lost, which a crash can do only before 4 made the names durable) back: 8 to
//                  10, which restores every F that is new from B.
//   Rb whole       back: 9 and 10, which skip what is done already.
//   not whole      cut off while it was written (3), so nothing was renamed: the temporaries its
//                  whole lines name, and the backups that are still second names of their data
//                  files, are removed, then the record.
//   superseded     a whole record whose files are neither old nor new (a newer set was written
//                  since, by another user's run, say), or one that can go neither way: dropped
//                  with a notice, after only its own temporaries and backups are removed. Nothing
//                  under a data file's name is ever moved or removed then.
//
// CourseOf tells which of these the next run would take with a record, by looking alone, so that
// a check of the directory (lotto-setup --check) says what a run then does, by the same rules.
//
// Each of these may be stopped anywhere and goes the same way when the next run takes it up again,
// so a crash during a recovery is recovered in turn. Termination signals are deferred while a
// commit or a recovery runs, so a signal never stops one halfway: it takes effect once the set is
// whole. Only a crash can stop one, and that is what R is for; from 3 on, the stops that remove the
// run's temporaries (a fault, memory running out) leave them to R.
//
// A record the user may not remove (another user's in a sticky directory, or marked immutable) is
// left alone, and this run's own record then takes a numbered name. Of the names in a record only
// those exactly of RunFileNames.h's patterns are ever renamed or removed.
//
// Nothing this user's runs could not have made is acted on, whoever runs, root above all (the
// sticky bit keeps nobody from planting a file, only from removing another's): a record is
// carried out only when it is a file of the user's own, writable by nobody else, with one name;
// and of its entries only the temporaries and backups that hold what it says, as above. A file
// planted under a backup's name (a hard link to a file outside, say) is neither that file's
// identity nor a second name of the data file, and is left alone. Any other record is skipped
// with a notice and the run goes on as if it were not there: the run writes every file of its
// set anew in any case, so nothing such a record names is left as it said.
//
// A rollback tries every file even when one fails, and keeps the record until all are back; a
// failure then says what it leaves: the old set, or one the next run finishes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "datafiles/CommitRecord.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/FileOperations.h"
#include "datafiles/FilePort.h"

// One file of a commit, as the staged set hands it over.
struct CommitFile {
  DataFile file = DataFile::kSettings;
  std::string temporary;           // written in full, flushed, closed
  FileIdentity temporaryIdentity;  // the temporary's, taken while it was open
  std::uint64_t checksum = 0;      // of its bytes
  bool hasOld = false;  // a file (or symbolic link) of its name is there, to be kept until done
};

// The largest old file whose bytes are read for the record's checksum; a longer one is known by
// its identity alone. Every data file the program writes is far smaller.
inline constexpr std::size_t kMaxCheckedFileSize = 65536;

class CommitJournal {
 public:
  // `directory` is open and locked; `runNumber` is the number in the run's first names, drawn
  // from the port (FilePort::RandomNumber), as every further one is.
  CommitJournal(FilePort& port, PortDirectory& directory, std::string runNumber);

  // Finishes every record in the directory that the user may remove, as above. `listing` is the
  // directory's names, or none where it cannot be listed (only the plain names are found then).
  // True when it found a record and acted on it. Throws FileFailure.
  bool Recover(const std::vector<std::string>* listing);

  // Puts `files` in place as one commit, in their order. Throws FileFailure: the set is old then,
  // unless the failure says otherwise (FileFailure::aftermath).
  void Commit(std::span<const CommitFile> files);

  // True after a commit that left its record for the next run: the record needs the temporaries.
  [[nodiscard]] bool KeepsTemporaries() const { return keepsTemporaries_; }

  // What a name a record lists holds.
  enum class Standing {
    kAbsent,
    kOwn,      // what the record says: a file the user's run made, or the old file it kept
    kForeign,  // anything else: planted, or changed since, and never acted on
  };

  // What a data file's name holds, against a record.
  enum class Holds {
    kNew,      // the new bytes
    kOld,      // the old file, or nothing where there was none (or it is at its backup)
    kBoth,     // both at once: the new bytes are the old ones
    kNeither,  // something else
  };

  // One file of a commit, and where it stands.
  struct Entry {
    RecordedFile recorded;
    bool placed = false;     // T is in place under F
    bool backedUp = false;   // B exists
    bool moveAside = false;  // no links here: B is made by renaming the old F
  };

  // What a run of this user's does with a name a record may have, as the table above decides.
  enum class Course {
    kNone,          // nothing of that name
    kLeftAlone,     // no record of this user's runs (another user's, one others may write, one with
                    // a second name, not an ordinary file): passed by with a notice
    kKept,          // the user's own, but one the user may not remove (immutable, say): passed by
    kRemoveCutOff,  // cut off while it was written: removed, with what its whole lines name
    kRollForward,   // forward, every file new or its temporary there: the new set goes in place
    kRollBack,      // forward, a temporary lost: turned back, the old set restored
    kFinishRollback,  // a rollback: the old set restored
    kDropSuperseded,  // the data files changed since: dropped, with only its own files
  };

  struct RecordCourse {
    Course course = Course::kNone;
    NameInfo info;        // what the name holds
    ParsedRecord parsed;  // what the record says, once it was read
    // Of a whole record: each file, and where it stands.
    std::vector<Entry> entries;
    // Names a whole record lists that hold what it did not make, which are left alone.
    std::vector<std::string> foreign;
  };

  // What the next run of this user's would do with `name`, found by looking alone: nothing is
  // changed, nothing is told. Throws FileFailure where a name cannot be looked at or read.
  [[nodiscard]] RecordCourse CourseOf(const std::string& name);

  // The names records are looked for under: the two plain ones, which a run reaches even where it
  // cannot list the directory, then the numbered ones in `listing` (none: not listed).
  [[nodiscard]] static std::vector<std::string> RecordNames(
      const std::vector<std::string>* listing);

 private:
  // What one entry's three names hold, looked at together.
  struct Look {
    Standing temporary = Standing::kAbsent;
    Standing backup = Standing::kAbsent;
    Holds data = Holds::kNeither;
    bool dataRemovable = false;  // F holds this commit's new file, of the user's own
    bool backupLinked = false;   // B is a second name of F
  };

  // Runs `step`; should it throw, `undo` puts right what it can and says whether the set is the
  // old one again, which a FileFailure then carries as what the run leaves (else that the next
  // run must finish it); the exception goes on either way.
  template <typename Step, typename Undo>
  void UndoOnFailure(Step step, Undo undo);
  void KeepBackup(Entry& entry);
  std::string WriteRecord(const std::vector<Entry>& entries);
  void UndoBeforeRecord(const std::vector<Entry>& entries);
  void RollForward(const std::string& record, std::vector<Entry>& entries);
  // Step 5 for every entry not yet placed, its backup made first where it is still missing.
  void RenameIntoPlace(std::vector<Entry>& entries);
  // Renames the forward record `record` to a rollback record, on the disk; returns its name.
  std::string TurnBack(const std::string& record);
  // True when the set is wholly the old one again.
  bool RollBack(const std::string& record, const std::vector<Entry>& entries);
  // `restored` is raised once every old file is back on the disk, whatever fails after.
  void RestoreOldFiles(const std::string& record, const std::vector<Entry>& entries,
                       bool& restored);
  // True when there was a record of the user's to act on.
  bool RecoverRecord(const std::string& name);
  // The first look at `name`: true for a record of the user's, whose course ReadCourse finds;
  // otherwise `course` says kNone or kLeftAlone.
  bool IsUsersRecord(const std::string& name, RecordCourse& course);
  void ReadCourse(const std::string& name, RecordCourse& course);
  void RemoveCutOffRecord(const std::string& name, const std::vector<std::string>& leftovers);
  void DropSuperseded(const std::string& name, const std::vector<Entry>& entries);

  // `back`: the record says the set rolls back (which only a record of the earlier format, with
  // no checksums, needs to be told).
  [[nodiscard]] Look LookAt(const RecordedFile& recorded, bool back, FileOperation operation);
  [[nodiscard]] Standing LookAtTemporary(const RecordedFile& recorded, const NameInfo& data,
                                         FileOperation operation);
  [[nodiscard]] Standing LookAtBackup(const RecordedFile& recorded, const NameInfo& data,
                                      FileOperation operation, NameInfo& backup);
  // Whether `info` is of a file this user's runs make, or (for root) the data file's owner's.
  [[nodiscard]] static bool OwnedAsRunsMake(const NameInfo& info, const NameInfo& data,
                                            bool backup);
  // The checksum of what `name` holds, where it could be read in full.
  [[nodiscard]] std::optional<std::uint64_t> ChecksumOf(const std::string& name,
                                                        const NameInfo& info);
  [[nodiscard]] std::string NameNumber();
  void SkipForeign(const std::string& name);
  [[nodiscard]] std::string Unfinished();

  FilePort& port_;
  PortDirectory& directory_;
  std::string runNumber_;  // the number of the run's first names
  bool keepsTemporaries_ = false;
};
