// Commit-record lines for the tests that plant records: each line as a run writes one, with
// identities and checksums that no file of the tests has, for records whose lines are never to be
// carried out (another user's, or lines that name what no run made).
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "datafiles/CommitRecord.h"

inline RecordedFile Listed(DataFile file, std::string temporary,
                           std::optional<std::string> backup = std::nullopt) {
  RecordedFile listed;
  listed.file = file;
  listed.temporary = std::move(temporary);
  listed.temporaryIdentity = FileIdentity{9, 9};
  listed.newChecksum = 0;
  if (backup) {
    listed.backup = std::move(backup);
    listed.oldIdentity = FileIdentity{9, 8};
  }
  return listed;
}
