// Reading the command line and the texts it can ask for.
#include "run/CommandLine.h"

CommandLineAction ParseCommandLine(const std::vector<std::string_view>& arguments) {
  if (arguments.empty()) return CommandLineAction::kRun;
  if (arguments.size() == 1 && arguments[0] == "--help") return CommandLineAction::kHelp;
  if (arguments.size() == 1 && arguments[0] == "--version") return CommandLineAction::kVersion;
  return CommandLineAction::kMisuse;
}

std::string UsageText() {
  return "Usage: lotto-setup [--help | --version]\n"
         "\n"
         "Sets up the ZAV lottery program for the lottery you play. A full-screen form asks\n"
         "for the state's name, how many numbers are drawn from, how many a ticket picks,\n"
         "whether a bonus number is drawn and how many hits make a win. After you confirm,\n"
         "the data files are written into the current directory, replacing files of the\n"
         "same names:\n"
         "\n"
         "  LOTTO.SET    the settings\n"
         "  LOTTO.DEF    the ticket-set lists\n"
         "  LOTTO.LST\n"
         "  DEFAULT.LOT  starter tickets of random numbers\n"
         "  TICKET1.LOT\n"
         "  TICKET2.LOT\n"
         "  WHEEL.LST    the wheel list, for lotteries where six numbers are picked\n"
         "\n"
         "  --help       show this text and end\n"
         "  --version    show the version and end\n";
}

std::string VersionText() {
  return "lotto-setup " LOTTO_VERSION "\n";
}
