// Writing the record's lines and reading them back, trusting nothing that is not exactly so.
#include "datafiles/CommitRecord.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "datafiles/RunFileNames.h"

namespace {

// The parser picks the line format by an exact match with one of these two, so changing either
// text makes records already on the disk read as not whole.
constexpr std::string_view kFirstLine = "lotto-setup commit 2";
constexpr std::string_view kEarlierFirstLine = "lotto-setup commit 1";
constexpr std::string_view kEndWord = "end ";
constexpr std::string_view kNone = "-";

// 32-bit FNV-1a: each byte is XORed in before the multiplication, which wraps modulo 2^32.
std::uint32_t Checksum(std::string_view bytes) {
  std::uint32_t hash = 2166136261U;
  for (const char byte : bytes) {
    // Without the cast, a byte above 127 would be sign-extended where char is signed and give
    // another hash there.
    hash ^= static_cast<unsigned char>(byte);
    hash *= 16777619U;
  }
  return hash;
}

// Fills from the right, four bits a digit, so leading zeros stay and the width is fixed: 0x1af
// with 8 digits gives "000001af". Bits beyond `digits` are dropped.
std::string Hex(std::uint64_t value, int digits) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = kDigits[value & 0xFU];
    value >>= 4U;
  }
  return text;
}

// The checksum covers every byte before this line, line feeds included. Writer and parser both
// build the line here, so they cannot disagree on its form.
std::string EndLine(std::size_t count, std::string_view before) {
  return std::string(kEndWord) + std::to_string(count) + " " + Hex(Checksum(before), 8) + "\n";
}

std::string IdentityText(const FileIdentity& identity) {
  return std::to_string(identity.device) + ":" + std::to_string(identity.inode);
}

// A decimal number exactly as FormatCommitRecord writes one: digits, no sign, no leading zero.
std::optional<std::uint64_t> DecimalIn(std::string_view text) {
  // "0" passes, "" and "07" do not: each number has one spelling only.
  if (text.empty() || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reports overflow as an error but stops quietly at the first character that is no
  // digit, so "12x" is caught only by comparing `end`.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<FileIdentity> IdentityIn(std::string_view text) {
  // Splits at the first colon; in "1:2:3" the rest, "2:3", is then refused by DecimalIn.
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::optional<std::uint64_t> device = DecimalIn(text.substr(0, colon));
  const std::optional<std::uint64_t> inode = DecimalIn(text.substr(colon + 1));
  if (!device || !inode) return std::nullopt;
  return FileIdentity{*device, *inode};
}

std::optional<std::uint64_t> ChecksumIn(std::string_view text) {
  // Exactly 16 lowercase digits fill 64 bits, so the conversion below can neither fail nor
  // overflow and its result is ignored.
  if (text.size() != 16 || text.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  (void)std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return value;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = line.find(' ', start);
    // At the last field `blank` is npos and substr clamps the huge length to the line's end. Two
    // blanks in a row give an empty field, which upsets the callers' field count.
    fields.push_back(line.substr(start, blank - start));
    if (blank == std::string_view::npos) return fields;
    start = blank + 1;
  }
}

// The line's data file, its temporary and its backup, each name exactly of its pattern.
std::optional<RecordedFile> NamesIn(std::string_view name, std::string_view temporary,
                                    std::string_view backup) {
  const auto all = AllDataFiles();
  const auto file = std::find_if(all.begin(), all.end(), [name](DataFile candidate) {
    return name == DataFileName(candidate);
  });
  // A temporary that belongs to another data file refuses the whole line, as does a backup below.
  if (file == all.end() || TemporaryOf(temporary) != *file) return std::nullopt;
  RecordedFile recorded;
  recorded.file = *file;
  recorded.temporary = std::string(temporary);
  if (backup != kNone) {
    if (BackupOf(backup) != *file) return std::nullopt;
    recorded.backup = std::string(backup);
  }
  return recorded;
}

// "LOTTO.SET <temporary> <identity> <checksum> <backup> <identity> <checksum>", with "-" for
// none, exactly so.
std::optional<RecordedFile> ParseFileLine(std::string_view line) {
  const std::vector<std::string_view> fields = Fields(line);
  if (fields.size() != 7) return std::nullopt;
  std::optional<RecordedFile> recorded = NamesIn(fields[0], fields[1], fields[4]);
  if (!recorded) return std::nullopt;
  recorded->temporaryIdentity = IdentityIn(fields[2]);
  recorded->newChecksum = ChecksumIn(fields[3]);
  if (!recorded->temporaryIdentity || !recorded->newChecksum) return std::nullopt;
  // No backup means there was no old file, so an old identity or checksum beside "-" is a
  // contradiction.
  if (!recorded->backup) {
    if (fields[5] != kNone || fields[6] != kNone) return std::nullopt;
    return recorded;
  }
  recorded->oldIdentity = IdentityIn(fields[5]);
  if (!recorded->oldIdentity) return std::nullopt;
  // The old checksum alone may be missing beside a backup; the identity may not.
  if (fields[6] != kNone) {
    recorded->oldChecksum = ChecksumIn(fields[6]);
    if (!recorded->oldChecksum) return std::nullopt;
  }
  return recorded;
}

// "LOTTO.SET <temporary> <backup or ->", as the earlier format has it.
std::optional<RecordedFile> ParseEarlierFileLine(std::string_view line) {
  const std::vector<std::string_view> fields = Fields(line);
  if (fields.size() != 3) return std::nullopt;
  // Identities and checksums stay unset, which is how later code can tell an entry of this format.
  return NamesIn(fields[0], fields[1], fields[2]);
}

std::string Formatted(const CommitRecord& record, bool earlier) {
  std::string text(earlier ? kEarlierFirstLine : kFirstLine);
  text += '\n';
  for (const RecordedFile& file : record.files) {
    text += DataFileName(file.file);
    text += ' ';
    text += file.temporary;
    if (!earlier) {
      // value() throws std::bad_optional_access if the caller left the temporary's identity or,
      // below, the new checksum unset; the earlier format needs neither.
      text += ' ' + IdentityText(file.temporaryIdentity.value());
      text += ' ' + Hex(file.newChecksum.value(), 16);
    }
    text += ' ';
    text += file.backup ? *file.backup : std::string(kNone);
    if (!earlier) {
      text += ' ';
      text += file.backup ? IdentityText(file.oldIdentity.value()) : std::string(kNone);
      text += ' ';
      text += file.backup && file.oldChecksum ? Hex(*file.oldChecksum, 16) : std::string(kNone);
    }
    text += '\n';
  }
  return text + EndLine(record.files.size(), text);
}

}  // namespace

std::string FormatCommitRecord(const CommitRecord& record) {
  return Formatted(record, false);
}

std::string FormatEarlierCommitRecord(const CommitRecord& record) {
  return Formatted(record, true);
}

// One pass over the lines. `wellFormed` only ever turns false, and the names of readable lines are
// gathered meanwhile, so the result holds either the complete record or the leftovers of a cut-off
// one. Empty text gives neither.
ParsedRecord ParseCommitRecord(std::string_view text) {
  ParsedRecord parsed;
  CommitRecord record;
  std::array<bool, kDataFileCount + 1> seen{};
  bool wellFormed = text.size() <= kMaxRecordSize;
  bool earlier = false;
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
    // Ends just before the current line, the same bytes the writer hashed for its end line.
    const std::string_view before = text.substr(0, lineStart);
    lineStart = lineEnd + 1;
    if (ended) {
      wellFormed = false;  // nothing may follow the end line
      break;
    }
    if (lineNumber == 0) {
      earlier = line == kEarlierFirstLine;
      wellFormed = wellFormed && (line == kFirstLine || earlier);
      continue;
    }
    if (line.starts_with(kEndWord)) {
      ended = true;
      // Rebuilding the line checks count, checksum and spacing at once. The count is of file lines
      // accepted so far: after two of them, "end 3 ..." fails whatever its checksum.
      wellFormed = wellFormed && std::string(line) + "\n" == EndLine(record.files.size(), before);
      continue;
    }
    const std::optional<RecordedFile> file =
        earlier ? ParseEarlierFileLine(line) : ParseFileLine(line);
    if (!file) {
      wellFormed = false;
      // Reading goes on after a bad line, so that later whole lines still yield their names.
      continue;
    }
    parsed.leftovers.push_back(file->temporary);
    if (file->backup) parsed.leftovers.push_back(*file->backup);
    const auto slot = static_cast<std::size_t>(file->file);
    // A second line for the same data file spoils the record, though its names stay among the
    // leftovers.
    wellFormed = wellFormed && !seen[slot];
    seen[slot] = true;
    record.files.push_back(*file);
  }
  if (wellFormed && ended) {
    parsed.complete = std::move(record);
    // The names are now in the complete record's files; left here too, they would pass for the
    // remains of a cut-off one.
    parsed.leftovers.clear();
  }
  return parsed;
}
