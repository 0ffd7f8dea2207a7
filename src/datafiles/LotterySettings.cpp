// The run's one settings record: filled by the setup form, read by the data-file writers.
#include "datafiles/LotterySettings.h"

LotterySettings gLotterySettings;
