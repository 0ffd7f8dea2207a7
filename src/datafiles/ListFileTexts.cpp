// The settings file and the list files, line by line.
#include "datafiles/ListFileTexts.h"

#include "datafiles/TextFileLine.h"

// Builds each small file's whole content in memory by appending CR LF lines to an empty string;
// only the settings text depends on its argument, with one line for each entry of the field table.
std::string SettingsFileText(const LotterySettings& settings) {
  std::string text;
  for (const SettingsField field : kSettingsFileFields) {
    AppendLine(text, SettingText(settings, field));
  }
  return text;
}

std::string DefaultSetText() {
  std::string text;
  AppendLine(text, "DEFAULT");
  return text;
}

std::string SetListText() {
  std::string text;
  for (const char* name : {"DEFAULT", "TICKET1", "TICKET2"}) AppendLine(text, name);
  return text;
}

std::string WheelListText() {
  std::string text;
  for (const char* name : {"WHEEL", "WHEEL1", "WHEEL2"}) AppendLine(text, name);
  return text;
}
