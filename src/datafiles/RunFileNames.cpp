// Making and recognising the names of the program's own files.
#include "datafiles/RunFileNames.h"

namespace {

constexpr std::string_view kTemporaryPrefix = ".lotto-setup-tmp.";
constexpr std::string_view kBackupPrefix = ".lotto-setup-old.";
constexpr std::string_view kForwardRecord = ".lotto-setup-commit";
constexpr std::string_view kBackRecord = ".lotto-setup-rollback";

// Digits only and at least one: an empty text, a sign or a blank fails. The text is never
// converted, so leading zeros and numbers of any length pass.
bool IsNumber(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "<prefix><data file name>.<number>" -> the data file.
std::optional<DataFile> DataFileIn(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  for (const DataFile file : AllDataFiles()) {
    const std::string_view dataName = DataFileName(file);
    // The size test must come first: it keeps the index and the substr after it inside the view.
    // "LOTTO.SET.4711" has '.' at index 9 and "4711" after it; "LOTTO.SET." gets as far as
    // IsNumber, which refuses the empty rest.
    if (name.size() > dataName.size() && name.starts_with(dataName) &&
        name[dataName.size()] == '.' && IsNumber(name.substr(dataName.size() + 1))) {
      return file;
    }
  }
  return std::nullopt;
}

// Builds what DataFileIn takes apart. The number is not checked here: unless it is all digits and
// not empty, TemporaryOf and BackupOf will not know the name again.
std::string Joined(std::string_view prefix, DataFile file, std::string_view number) {
  std::string name(prefix);
  name += DataFileName(file);
  name += '.';
  name += number;
  return name;
}

}  // namespace

std::string TemporaryName(DataFile file, std::string_view number) {
  return Joined(kTemporaryPrefix, file, number);
}

std::string BackupName(DataFile file, std::string_view number) {
  return Joined(kBackupPrefix, file, number);
}

std::optional<DataFile> TemporaryOf(std::string_view name) {
  return DataFileIn(name, kTemporaryPrefix);
}

std::optional<DataFile> BackupOf(std::string_view name) {
  return DataFileIn(name, kBackupPrefix);
}

std::string NameOfRecord(const RecordName& record) {
  std::string name(record.direction == RecordDirection::kForward ? kForwardRecord : kBackRecord);
  if (!record.number.empty()) {
    name += '.';
    name += record.number;
  }
  return name;
}

std::optional<RecordName> RecordNameOf(std::string_view name) {
  for (const RecordDirection direction : {RecordDirection::kForward, RecordDirection::kBack}) {
    const std::string_view plain =
        direction == RecordDirection::kForward ? kForwardRecord : kBackRecord;
    // Neither plain name begins with the other, so at most one direction gets past this line.
    if (!name.starts_with(plain)) continue;
    const std::string_view rest = name.substr(plain.size());
    if (rest.empty()) return RecordName{direction, ""};
    // ".lotto-setup-commit.4711" leaves ".4711" and gives "4711"; a bare "." or ".47x" falls
    // through to none.
    if (rest.front() == '.' && IsNumber(rest.substr(1))) {
      return RecordName{direction, std::string(rest.substr(1))};
    }
  }
  return std::nullopt;
}
