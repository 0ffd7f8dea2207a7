// Every DOS device name, spelt every way Windows takes it for the device, against names that
// only look like one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/windows/DosDeviceNames.h"

namespace {

// The devices as Windows' file naming rules list them, and the console's two.
std::vector<std::wstring> Devices() {
  std::vector<std::wstring> devices = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
  for (const wchar_t* stem : {L"COM", L"LPT"}) {
    // The superscripts one, two and three count as port digits beside 1 to 9, which gives 12 names
    // a stem; 0 is left out because COM0 is an ordinary name.
    for (const wchar_t digit : std::wstring(L"123456789\u00B9\u00B2\u00B3")) {
      // The digit becomes a string first, since adding a bare wchar_t to the stem would move the
      // pointer instead of appending.
      devices.push_back(stem + std::wstring(1, digit));
    }
  }
  return devices;
}

// Changes A to Z only, so the superscript digits and the $ of CONIN$ stay as they are.
std::wstring Lower(std::wstring name) {
  for (wchar_t& c : name) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return name;
}

TEST(IsDosDeviceName, EveryDeviceInEverySpellingWindowsTakesForIt) {
  const std::vector<std::wstring> devices = Devices();
  ASSERT_EQ(devices.size(), 30U) << "6 named, 2 x 12 numbered";
  for (const std::wstring& device : devices) {
    const std::wstring spellings[] = {
        device,
        Lower(device),
        device + L".txt",
        Lower(device) + L".tar.gz",
        device + L".",
        device + L"  ",
        device + L" .txt",
        device + L":",
        L"C:\\LOTTO\\" + device,
        L"C:" + device,
        L"..\\" + Lower(device) + L".dat",
        L"Z:/tmp/" + device,
        L"\\\\?\\C:\\" + device,
    };
    for (const std::wstring& spelling : spellings) {
      SCOPED_TRACE(std::string(spelling.begin(), spelling.end()));
      EXPECT_TRUE(IsDosDeviceName(spelling));
    }
  }
}

TEST(IsDosDeviceName, NamesThatOnlyLookLikeADevice) {
  // The last path component decides, so NUL as a parent folder is no device; a leading space, a
  // second digit or a superscript four also makes an ordinary name.
  for (const std::wstring name :
       {L"", L"LOTTO", L"C:\\LOTTO", L"NULL", L"CONSOLE", L"AUXILIARY", L"COM", L"COM0", L"LPT0",
        L"COM10", L"LPT\u2074", L"CO M1", L" NUL", L"xNUL", L"NUL\\LOTTO", L"C:\\NUL\\", L"nul_1",
        L"CONIN", L"\u00C7ON"}) {
    // Narrowing keeps one byte a character, so the superscript four, 0x2074, shows as t (0x74);
    // only the trace label is affected.
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    EXPECT_FALSE(IsDosDeviceName(name));
  }
}

}  // namespace
