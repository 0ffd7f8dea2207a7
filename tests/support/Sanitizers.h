// Whether the program under test was built with the address sanitizer (the sanitize preset
// builds the program and its tests alike). A sanitized program needs resources of its own that
// the tests of resource limits take away: far more address space, and descriptors for the
// runtime's own look-ups, so those tests skip themselves there.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
