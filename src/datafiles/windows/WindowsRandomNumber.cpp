// RtlGenRandom (SystemFunction036 in advapi32) is the generator rand_s and CryptGenRandom use.
#include "datafiles/windows/WindowsRandomNumber.h"

#include <windows.h>
// After windows.h, which it needs.
#include <ntsecapi.h>

namespace {

// Decimal names up to 19 digits: the number is kept below 10^19.
constexpr std::uint64_t kLimit = 10'000'000'000'000'000'000ULL;

}  // namespace

std::uint64_t WindowsRandomNumber() noexcept {
  std::uint64_t number = 0;
  if (RtlGenRandom(&number, sizeof number) != FALSE) return number % kLimit;
  return ((static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32) ^ ::GetTickCount64()) %
         kLimit;
}
