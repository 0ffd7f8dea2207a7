// The contents of the settings file and the three list files, byte for byte. Pure functions: the
// file layer writes what they return.
#pragma once

#include <string>

#include "datafiles/LotterySettings.h"

// LOTTO.SET: a line for each field of kSettingsFileFields, in its order: the state's name, the
// number count, the pick count, Y or N, the minimum hits.
std::string SettingsFileText(const LotterySettings& settings);
// LOTTO.DEF: the name of the default ticket set.
std::string DefaultSetText();
// LOTTO.LST: the names of the three ticket sets.
std::string SetListText();
// WHEEL.LST: the names of the three wheels (six-pick lotteries only).
std::string WheelListText();
