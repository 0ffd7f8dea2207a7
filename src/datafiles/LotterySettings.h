// LotterySettings: the accepted answers, one record for the whole run. The form fills it
// and guarantees the ranges below before any file is written; the writers rely on them.
//
// The record's fields are also listed in a table, in the order LOTTO.SET holds them, one line
// each. Each of the form's questions names the field it stores into, and the settings file is
// written by going down the table, so what an answer stores and the line it becomes are the same
// field.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "text/ShortText.h"

// No field has a default of its own: a record written out field by field that leaves a field
// out is then a compiler warning (an error in CI), not a zero nobody chose. LotterySettings{} is
// the empty record.
struct LotterySettings {
  ShortText StateName;       // 4 to 16 characters, upper case, no outer blanks
  std::int16_t NumberCount;  // 33 to 55
  std::int16_t PickCount;    // 5 to 7
  ShortText BonusDrawn;      // "Y" or "N"
  std::int16_t MinimumHits;  // 2 to 4
};

// One field of the record: a text or a number.
using SettingsField = std::variant<ShortText LotterySettings::*, std::int16_t LotterySettings::*>;
// A value for a field, of the field's own kind.
using SettingsValue = std::variant<ShortText, std::int16_t>;

// The fields in the order of LOTTO.SET's lines; as many as are listed, so that none is left
// empty.
inline constexpr std::array kSettingsFileFields = {
    SettingsField(&LotterySettings::StateName),   SettingsField(&LotterySettings::NumberCount),
    SettingsField(&LotterySettings::PickCount),   SettingsField(&LotterySettings::BonusDrawn),
    SettingsField(&LotterySettings::MinimumHits),
};

// Stores `value` into `field` of `settings`. A value of the other kind is a fault of the
// program: std::logic_error.
void StoreSetting(LotterySettings& settings, SettingsField field, const SettingsValue& value);
// `field` of `settings` as its line of LOTTO.SET shows it: a text as it is, a number in decimal.
[[nodiscard]] std::string SettingText(const LotterySettings& settings, SettingsField field);

// The run's one settings record.
extern LotterySettings gLotterySettings;
