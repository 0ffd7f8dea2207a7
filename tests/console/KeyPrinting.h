// Readable Keys in test failure messages: "Code(13)" and "NoCode" instead of raw bytes.
#pragma once

#include <ostream>

#include "console/Key.h"

inline void PrintTo(const Key& key, std::ostream* out) {
  if (key.hasCode) {
    *out << "Code(" << static_cast<int>(key.code) << ")";
  } else {
    *out << "NoCode";
  }
}
