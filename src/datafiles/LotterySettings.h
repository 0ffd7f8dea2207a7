// LotterySettings: the five accepted answers, one record for the whole run. The form fills it
// and guarantees the ranges below before any file is written; the writers rely on them.
#pragma once

#include <cstdint>

#include "text/ShortText.h"

struct LotterySettings {
  ShortText StateName;           // 4 to 16 characters, upper case, no outer blanks
  std::int16_t NumberCount = 0;  // 33 to 55
  std::int16_t PickCount = 0;    // 5 to 7
  ShortText BonusDrawn;          // "Y" or "N"
  std::int16_t MinimumHits = 0;  // 2 to 4
};

// The run's one settings record.
extern LotterySettings gLotterySettings;
