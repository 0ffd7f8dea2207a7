// The devices' table and the rules by which a path's last part names one.
#include "run/windows/DosDeviceNames.h"

#include <algorithm>
#include <array>

namespace {

// Each device's name; COM and LPT take a digit after them.
constexpr std::array<std::wstring_view, 6> kDevices = {L"CON", L"PRN",    L"AUX",
                                                       L"NUL", L"CONIN$", L"CONOUT$"};
constexpr std::array<std::wstring_view, 2> kNumberedDevices = {L"COM", L"LPT"};
// The digits a numbered device takes: 1 to 9 and the superscripts one, two and three.
constexpr std::wstring_view kDeviceDigits = L"123456789\u00B9\u00B2\u00B3";

wchar_t Upper(wchar_t c) noexcept {
  return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool SameLetters(std::wstring_view a, std::wstring_view b) noexcept {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](wchar_t x, wchar_t y) { return Upper(x) == Upper(y); });
}

}  // namespace

bool IsDosDeviceName(std::wstring_view path) noexcept {
  // The last part: after the last separator, or after a drive's colon ("C:NUL").
  const std::size_t separator = path.find_last_of(L"\\/");
  std::wstring_view name = separator == std::wstring_view::npos ? path : path.substr(separator + 1);
  if (name.size() >= 2 && name[1] == L':') name.remove_prefix(2);
  // Windows drops the dots and blanks at the end of a name; what follows the first dot is an
  // extension, and a colon ends a device's name too.
  name = name.substr(0, name.find_first_of(L".:"));
  while (!name.empty() && name.back() == L' ') name.remove_suffix(1);
  if (std::any_of(kDevices.begin(), kDevices.end(),
                  [&](std::wstring_view device) { return SameLetters(name, device); })) {
    return true;
  }
  return name.size() == 4 && kDeviceDigits.find(name[3]) != std::wstring_view::npos &&
         std::any_of(
             kNumberedDevices.begin(), kNumberedDevices.end(),
             [&](std::wstring_view device) { return SameLetters(name.substr(0, 3), device); });
}
