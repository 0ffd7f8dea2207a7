// The commit record's contents and its format on disk: the files of one commit, each with its
// temporary and, where there was an old file, its backup, and what a later run needs to know that
// a name still holds what this run made: the identity of the temporary (FileIdentity.h) and a
// checksum of the new bytes; the identity of the old file (which its backup, a hard link of it or
// the old file moved aside, shares) and, where it is moved aside (a file system without hard
// links), a checksum of its bytes. Which way the commit is going is not in it but in the record's
// name (RunFileNames.h), so that rolling a commit back is one rename.
//
//   lotto-setup commit 2
//   LOTTO.SET .lotto-setup-tmp.LOTTO.SET.4711 2049:1234 5d1c8a0f93e3a5b1
//   .lotto-setup-old.LOTTO.SET.4711 2049:1200 0c7e1f8f3aa2b441 WHEEL.LST
//   .lotto-setup-tmp.WHEEL.LST.4711 2049:1235 a08a91f3c3d1e6a2 - - - end 2 5d1c8a0f
//
// A file line holds the data file, the temporary, its identity ("device:inode" in decimal), the
// new bytes' checksum (sixteen lower-case hexadecimal digits), then the backup, the old file's
// identity and its bytes' checksum, each "-" where there is none (no old file; bytes that were not
// read). Every line ends with a line feed. The end line gives the number of file lines and a
// checksum (32-bit FNV-1a, eight lower-case hexadecimal digits) of every byte before it. A record
// is complete only when it is exactly this: the first line, file lines, and an end line that
// matches, with nothing after it. It is input from outside like any file in the directory, so a
// file line counts only when its names are exactly the patterns of RunFileNames.h for the data
// file it begins with, each data file at most once; a record with any other line is not complete.
//
// Records of the earlier format ("lotto-setup commit 1", whose file lines hold the three names
// alone) are still read, so that a set an earlier version left unfinished is finished; what they
// do not say is left unknown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/DataFileNames.h"
#include "datafiles/FileIdentity.h"

// Longer records are not the program's: at most this much of one is read.
inline constexpr std::size_t kMaxRecordSize = 4096;

struct RecordedFile {
  DataFile file = DataFile::kSettings;
  std::string temporary;
  std::optional<std::string> backup;  // none: there was no old file
  // None only in a record of the earlier format.
  std::optional<FileIdentity> temporaryIdentity;
  std::optional<std::uint64_t> newChecksum;
  // None where there was no old file (or the record is of the earlier format).
  std::optional<FileIdentity> oldIdentity;
  // None as well where the old file's bytes were not read: a backup that is a hard link (known
  // by being a second name of the data file), a symbolic link, a long file.
  std::optional<std::uint64_t> oldChecksum;
  friend bool operator==(const RecordedFile&, const RecordedFile&) = default;
};

struct CommitRecord {
  std::vector<RecordedFile> files;  // in the order they go into place
  friend bool operator==(const CommitRecord&, const CommitRecord&) = default;
};

// The record in the current format; every file must carry its identities and checksums.
[[nodiscard]] std::string FormatCommitRecord(const CommitRecord& record);
// The same files in the earlier format, as an earlier version wrote them (for the tests that a
// record of it is still finished).
[[nodiscard]] std::string FormatEarlierCommitRecord(const CommitRecord& record);

struct ParsedRecord {
  std::optional<CommitRecord> complete;  // none: the record is not complete
  // Of a record that is not complete, the temporaries and backups its whole, well-formed file
  // lines name, which its run may have left.
  std::vector<std::string> leftovers;
};

[[nodiscard]] ParsedRecord ParseCommitRecord(std::string_view text);
