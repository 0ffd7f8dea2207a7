// The conversions through UTF-8 (CP_UTF8), which knows every character UTF-16 can hold.
#include "system/windows/WideText.h"

#include <windows.h>

std::wstring WideFromCodePage(unsigned codePage, std::string_view text) {
  // The conversion call treats a length of 0 as an error, so empty text is answered here.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // This call has no buffer and only counts units. The explicit size means no terminator is
  // counted and a zero byte inside is converted too.
  const int length = ::MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (length > 0) ::MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::wstring WideFromNarrow(std::string_view text) {
  return WideFromCodePage(CP_UTF8, text);
}

std::string NarrowFromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // Counted in bytes, not units: the single unit U+20AC gives 3. A failed count gives 0 and so an
  // empty string.
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  if (length > 0) {
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  }
  return narrow;
}
