// The file operations' table as rows the messages and the report look an operation up in.
#include "datafiles/FileOperations.h"

#include <algorithm>
#include <array>

namespace {

enum Access : bool { kWrites = false, kReads = true };

struct OperationRow {
  FileOperation operation;
  const char* verb;
  Access access;
};

#define LOTTO_FILE_OPERATION_ROW(operation, number, verb, access) \
  OperationRow{FileOperation::operation, verb, access},
constexpr std::array kOperationRows{LOTTO_FILE_OPERATIONS(LOTTO_FILE_OPERATION_ROW)};
#undef LOTTO_FILE_OPERATION_ROW

// The numbers are the report's; two operations with one number would be told apart by no one.
constexpr bool NumbersRiseAndDiffer() {
  for (std::size_t i = 1; i < kOperationRows.size(); ++i) {
    if (kOperationRows[i - 1].operation >= kOperationRows[i].operation) return false;
  }
  return true;
}
static_assert(NumbersRiseAndDiffer(), "the file operations' numbers must rise row by row");

const OperationRow* RowOf(FileOperation operation) {
  const auto* row = std::find_if(
      kOperationRows.begin(), kOperationRows.end(),
      [operation](const OperationRow& candidate) { return candidate.operation == operation; });
  return row == kOperationRows.end() ? nullptr : row;
}

}  // namespace

std::uint16_t OperationNumber(FileOperation operation) {
  return static_cast<std::uint16_t>(operation);
}

const char* OperationWord(FileOperation operation) {
  const OperationRow* row = RowOf(operation);
  return row != nullptr ? row->verb : "use";
}

bool IsReadingOperation(FileOperation operation) {
  const OperationRow* row = RowOf(operation);
  return row != nullptr && row->access == kReads;
}
