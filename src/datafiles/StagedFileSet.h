// StagedFileSet: replaces a set of data files so that the set is never split: after a failure, a
// signal or a crash it is wholly the old set or wholly the new one, and no file is ever lost or
// left half-written. Every new file is written in full into a temporary file in the same
// directory, and only when all of them are written are they put in place together, as one commit
// with a record (CommitJournal.h); a failure before that removes the temporaries and leaves
// every old file exactly as it was.
//
// For the whole writing the set holds the directory's lock, so two runs in one directory wait for
// each other, whoever runs them, instead of mixing their files. Under the lock, before anything
// else, it checks every name (so that what can be known to fail is refused before anything is
// changed), finishes whatever commit a run that was stopped left in the directory, and removes
// the temporaries and backups runs that were killed left behind (RunFileNames.h), except those
// the user may not remove or did not make, which are left alone.
//
// The rules are all here and in CommitJournal; the platform's FilePort only carries them out,
// one operation at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/CommitJournal.h"
#include "datafiles/DataFileNames.h"
#include "datafiles/FilePort.h"

class StagedFileSet {
 public:
  // Opens and locks the current directory, checks every name in `files` (a file the user may not
  // replace, a directory or device of that name, or a read-only file system refuses the run),
  // finishes what an earlier run left half done, then removes the leftovers of killed runs.
  // Throws FileFailure; nothing is changed then, unless by finishing an earlier commit after
  // every check passed.
  StagedFileSet(FilePort& port, std::span<const DataFile> files);
  StagedFileSet(const StagedFileSet&) = delete;
  StagedFileSet& operator=(const StagedFileSet&) = delete;
  // Removes every temporary not put in place (unless a record needs it), then lets the lock go.
  ~StagedFileSet();

  // The directory the set is written into, open and locked, for looking at its names.
  [[nodiscard]] PortDirectory& Directory() { return *directory_; }

  // Writes `contents` into a new temporary for `file`: created, written in full, flushed to the
  // disk and closed. `hasOld`: a file of that name is there, which the commit keeps as a backup
  // until the set is whole (ReplaceFile asks FileExists). Throws FileFailure.
  void Stage(DataFile file, std::string_view contents, bool hasOld);
  // Puts every staged file in place over its name, in staging order, as one commit
  // (CommitJournal). Every file must have been staged. Throws FileFailure.
  void Commit();

  // True for a name this set's temporaries have: ".lotto-setup-tmp.<NAME>.<digits>".
  static bool IsTemporaryName(std::string_view name);

 private:
  struct Entry {
    DataFile file = DataFile::kSettings;
    bool hasOld = false;  // a file or symbolic link of its name is there, as it was staged
    // Those of the old ordinary file it replaces, which the new one takes.
    std::optional<FileAttributes> attributes;
    std::string temporary;       // empty until registered for creation
    FileIdentity identity;       // the temporary's
    std::uint64_t checksum = 0;  // of the temporary's bytes
    bool created = false;
    bool staged = false;
    bool placed = false;
  };

  void CheckFileSystem();
  void CheckName(Entry& entry);
  void RemoveLeftovers(const std::vector<std::string>& names);
  // Whether `found` is a second name of `file`'s data file, as a backup not yet done with is.
  bool SecondNameOf(DataFile file, const NameInfo& found);
  std::unique_ptr<PortFile> CreateTemporary(Entry& entry);
  Entry& EntryFor(DataFile file);

  FilePort& port_;
  std::unique_ptr<PortDirectory> directory_;
  std::string runNumber_;  // the run's own unguessable part of its first names
  std::optional<CommitJournal> journal_;
  std::vector<Entry> entries_;      // in the order given
  std::vector<Entry*> stageOrder_;  // in the order staged, which is the order they are placed
};
