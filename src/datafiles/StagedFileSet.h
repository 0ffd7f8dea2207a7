// StagedFileSet: replaces a set of data files so that none is ever lost or left half-written.
// Every new file is written in full into a temporary file in the same directory, and only when
// all of them are written are they put in place over their names, in writing order; a failure
// before that removes the temporaries and leaves every old file exactly as it was.
//
// For the whole writing the set holds the directory's lock, so two runs in one directory wait for
// each other instead of mixing their files.
//
// A temporary is named ".lotto-setup-tmp.<NAME>.<process number>", e.g.
// ".lotto-setup-tmp.LOTTO.SET.4711". One left by a run that was killed is removed by the next
// run, under the lock; a name that does not match this pattern exactly, with one of the seven
// data file names and a decimal number, is never touched.
//
// The rules are all here; the platform's FilePort only carries them out, one operation at a time.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/DataFileNames.h"
#include "datafiles/FilePort.h"

class StagedFileSet {
 public:
  // Opens and locks the current directory, checks every name in `files` (a read-only file, a
  // directory or device of that name, or a read-only file system refuses the run), then removes
  // the temporaries a crashed run left. Throws FileFailure; nothing is changed then.
  StagedFileSet(FilePort& port, std::span<const DataFile> files);
  StagedFileSet(const StagedFileSet&) = delete;
  StagedFileSet& operator=(const StagedFileSet&) = delete;
  // Removes every temporary not put in place, then lets the lock go.
  ~StagedFileSet();

  // Writes `contents` into a new temporary for `file`: created, written in full, flushed to the
  // disk and closed. Throws FileFailure.
  void Stage(DataFile file, std::string_view contents);
  // Puts every staged file in place over its name, in staging order, then flushes the directory.
  // Every file must have been staged. Throws FileFailure.
  void PlaceAll();

  // True for a name this set's temporaries have: ".lotto-setup-tmp.<NAME>.<digits>".
  static bool IsTemporaryName(std::string_view name);

 private:
  struct Entry {
    DataFile file = DataFile::kSettings;
    // Those of the old ordinary file it replaces, which the new one takes.
    std::optional<FilePermissions> permissions;
    std::string temporary;  // empty until registered for creation
    bool created = false;
    bool staged = false;
    bool placed = false;
  };

  void CheckFileSystem();
  void CheckName(Entry& entry);
  void RemoveLeftovers();
  Entry& EntryFor(DataFile file);

  FilePort& port_;
  std::unique_ptr<PortDirectory> directory_;
  std::vector<Entry> entries_;      // in the order given
  std::vector<Entry*> stageOrder_;  // in the order staged, which is the order they are placed
};
