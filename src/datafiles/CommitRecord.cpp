// Writing the record's lines and reading them back, trusting nothing that is not exactly so.
#include "datafiles/CommitRecord.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "datafiles/RunFileNames.h"

namespace {

// Turns the file list of a commit into text and reads such text back, so that a record cut off
// halfway can be told from a whole one. Writer and reader build the end line with the same
// function, so checking it is one string comparison and no number is ever parsed. The reader goes
// on past a malformed line, gathering the names of the good ones, and hands back either the
// complete record or those names, never both.
constexpr std::string_view kFirstLine = "lotto-setup commit 1";
constexpr std::string_view kEndWord = "end ";
constexpr std::string_view kNoBackup = "-";

std::uint32_t Checksum(std::string_view bytes) {
  std::uint32_t hash = 2166136261U;
  for (const char byte : bytes) {
    // Through unsigned char, so that a byte above 0x7F is not sign-extended into the upper bits
    // where char is signed.
    hash ^= static_cast<unsigned char>(byte);
    hash *= 16777619U;
  }
  return hash;
}

std::string Hex(std::uint32_t value) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text(8, '0');
  // Filled from the right, lowest four bits first: 0x2A gives "0000002a", the leading zeros kept.
  for (int i = 7; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = kDigits[value & 0xFU];
    value >>= 4U;
  }
  return text;
}

std::string EndLine(std::size_t count, std::string_view before) {
  return std::string(kEndWord) + std::to_string(count) + " " + Hex(Checksum(before)) + "\n";
}

// "LOTTO.SET <temporary> <backup or ->", each name exactly of its pattern.
std::optional<RecordedFile> ParseFileLine(std::string_view line) {
  const std::size_t first = line.find(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = line.find(' ', first + 1);
  if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view name = line.substr(0, first);
  const std::string_view temporary = line.substr(first + 1, second - first - 1);
  const std::string_view backup = line.substr(second + 1);
  const auto all = AllDataFiles();
  const auto file = std::find_if(all.begin(), all.end(), [name](DataFile candidate) {
    return name == DataFileName(candidate);
  });
  // An empty optional equals no data file, so this refuses a name of no pattern as well as one
  // made for another data file.
  if (file == all.end() || TemporaryOf(temporary) != *file) return std::nullopt;
  RecordedFile recorded{*file, std::string(temporary), std::nullopt};
  if (backup != kNoBackup) {
    if (BackupOf(backup) != *file) return std::nullopt;
    recorded.backup = std::string(backup);
  }
  return recorded;
}

}  // namespace

std::string FormatCommitRecord(const CommitRecord& record) {
  std::string text(kFirstLine);
  text += '\n';
  for (const RecordedFile& file : record.files) {
    text += DataFileName(file.file);
    text += ' ';
    text += file.temporary;
    text += ' ';
    text += file.backup ? *file.backup : std::string(kNoBackup);
    text += '\n';
  }
  return text + EndLine(record.files.size(), text);
}

ParsedRecord ParseCommitRecord(std::string_view text) {
  ParsedRecord parsed;
  CommitRecord record;
  std::array<bool, kDataFileCount + 1> seen{};
  bool wellFormed = text.size() <= kMaxRecordSize;
  bool ended = false;
  std::size_t lineStart = 0;
  for (std::size_t lineNumber = 0; lineStart < text.size(); ++lineNumber) {
    const std::size_t lineEnd = text.find('\n', lineStart);
    // A last line without its line feed was cut off while it was written.
    if (lineEnd == std::string_view::npos) {
      wellFormed = false;
      break;
    }
    const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    const std::string_view before = text.substr(0, lineStart);
    lineStart = lineEnd + 1;
    if (ended) {
      wellFormed = false;  // nothing may follow the end line
      break;
    }
    if (lineNumber == 0) {
      wellFormed = wellFormed && line == kFirstLine;
      continue;
    }
    if (line.starts_with(kEndWord)) {
      ended = true;
      // The line must match byte for byte: a count written "02" or an upper-case digit fails. The
      // checksum covers what stands before this line, not the line itself.
      wellFormed = wellFormed && std::string(line) + "\n" == EndLine(record.files.size(), before);
      continue;
    }
    const std::optional<RecordedFile> file = ParseFileLine(line);
    if (!file) {
      wellFormed = false;
      continue;
    }
    // Gathered before the duplicate check, so a repeated file line spoils the record but its names
    // are still reported.
    parsed.leftovers.push_back(file->temporary);
    if (file->backup) parsed.leftovers.push_back(*file->backup);
    const auto slot = static_cast<std::size_t>(file->file);
    wellFormed = wellFormed && !seen[slot];
    seen[slot] = true;
    record.files.push_back(*file);
  }
  // Empty text never enters the loop and has no end line, so it comes back incomplete with no
  // leftovers.
  if (wellFormed && ended) {
    parsed.complete = std::move(record);
    parsed.leftovers.clear();
  }
  return parsed;
}
