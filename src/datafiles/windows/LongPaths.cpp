// GetFullPathNameW, then the prefix: the full path is already in the form `\\?\` takes as it is
// (no "." or "..", backslashes only).
#include "datafiles/windows/LongPaths.h"

#include <windows.h>

#include "system/windows/WideText.h"

namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongSharePrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kSharePrefix = L"\\\\";

}  // namespace

std::wstring LongPathOf(std::wstring full) {
  if (full.starts_with(kLongPrefix) || full.starts_with(L"\\\\.\\")) return full;
  if (full.starts_with(kSharePrefix)) {
    return std::wstring(kLongSharePrefix) + full.substr(kSharePrefix.size());
  }
  return std::wstring(kLongPrefix) + full;
}

std::wstring PathHere(std::string_view name) {
  std::wstring wide = WideFromNarrow(name);
  const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return wide;
  std::wstring full(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return wide;
  full.resize(length);
  return LongPathOf(std::move(full));
}
