// Readable test failure messages: Keys as "Code(13)", "Mark(U+301)" and "NoCode", ShortTexts as
// quoted text, instead of raw object bytes.
#pragma once

#include <ostream>

#include "console/Key.h"
#include "text/ShortText.h"

inline void PrintTo(const Key& key, std::ostream* out) {
  if (key.hasCode) {
    *out << "Code(" << static_cast<int>(key.code) << ")";
  } else if (key.IsMark()) {
    *out << "Mark(U+" << std::hex << static_cast<std::uint32_t>(key.mark) << std::dec << ")";
  } else {
    *out << "NoCode";
  }
}

inline void PrintTo(const ShortText& text, std::ostream* out) {
  *out << '"' << text.View() << '"';
}
