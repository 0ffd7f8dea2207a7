// The run's one settings record: filled by the setup form, read by the data-file writers; and
// the two ways a field of it is reached through the table of its fields.
#include "datafiles/LotterySettings.h"

#include <stdexcept>
#include <type_traits>

LotterySettings gLotterySettings;

void StoreSetting(LotterySettings& settings, SettingsField field, const SettingsValue& value) {
  std::visit(
      [&](auto LotterySettings::*member) {
        using Kind = std::remove_reference_t<decltype(settings.*member)>;
        const Kind* const given = std::get_if<Kind>(&value);
        if (given == nullptr) throw std::logic_error("a settings value of the wrong kind");
        settings.*member = *given;
      },
      field);
}

std::string SettingText(const LotterySettings& settings, SettingsField field) {
  struct Text {
    const LotterySettings& settings;
    std::string operator()(ShortText LotterySettings::*member) const {
      return (settings.*member).Str();
    }
    std::string operator()(std::int16_t LotterySettings::*member) const {
      return std::to_string(settings.*member);
    }
  };
  return std::visit(Text{settings}, field);
}
