// The commit record's contents and its format on disk: the files of one commit, each with its
// temporary and, where there was an old file, its backup. Which way the commit is going is not in
// it but in the record's name (RunFileNames.h), so that rolling a commit back is one rename.
//
//   lotto-setup commit 1
//   LOTTO.SET .lotto-setup-tmp.LOTTO.SET.4711 .lotto-setup-old.LOTTO.SET.4711
//   WHEEL.LST .lotto-setup-tmp.WHEEL.LST.4711 -
//   end 2 5d1c8a0f
//
// Every line ends with a line feed. The end line gives the number of file lines and a checksum
// (32-bit FNV-1a, eight lower-case hexadecimal digits) of every byte before it. A record is
// complete only when it is exactly this: the first line, file lines, and an end line that
// matches, with nothing after it. It is input from outside like any file in the directory, so a
// file line counts only when its names are exactly the patterns of RunFileNames.h for the data
// file it begins with, each data file at most once; a record with any other line is not complete.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/DataFileNames.h"

// Longer records are not the program's: at most this much of one is read.
inline constexpr std::size_t kMaxRecordSize = 4096;

struct RecordedFile {
  DataFile file = DataFile::kSettings;
  std::string temporary;
  std::optional<std::string> backup;  // none: there was no old file
  friend bool operator==(const RecordedFile&, const RecordedFile&) = default;
};

struct CommitRecord {
  std::vector<RecordedFile> files;  // in the order they go into place
  friend bool operator==(const CommitRecord&, const CommitRecord&) = default;
};

[[nodiscard]] std::string FormatCommitRecord(const CommitRecord& record);

struct ParsedRecord {
  std::optional<CommitRecord> complete;  // none: the record is not complete
  // Of a record that is not complete, the temporaries and backups its whole, well-formed file
  // lines name, which its run may have left.
  std::vector<std::string> leftovers;
};

[[nodiscard]] ParsedRecord ParseCommitRecord(std::string_view text);
