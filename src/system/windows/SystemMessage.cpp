// FormatMessageW into a buffer of the system's, trimmed, in the program's narrow characters.
#include "system/windows/SystemMessage.h"

#include <cwctype>

#include "system/windows/WideText.h"

namespace {

// The words in `language`; empty when the system has none in it.
std::wstring MessageIn(DWORD error, DWORD language) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, language, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words;
  if (length != 0 && text != nullptr) words.assign(text, length);
  if (text != nullptr) ::LocalFree(text);
  return words;
}

}  // namespace

std::string SystemMessage(DWORD error) {
  std::wstring words = MessageIn(error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
  if (words.empty()) words = MessageIn(error, 0);
  while (!words.empty() && (std::iswspace(words.back()) != 0 || words.back() == L'.')) {
    words.pop_back();
  }
  if (words.empty()) return "error " + std::to_string(error);
  return NarrowFromWide(words);
}

std::string WithSystemReason(std::string_view what, DWORD error) {
  return std::string(what) + ": " + SystemMessage(error);
}
