// The command line. Without options the form runs. --plain (or TERM=dumb) asks the same
// questions as a plain line-by-line dialogue; the five answers given as options replace the form
// altogether; --check looks at the data files and changes nothing. -C/--directory goes with any
// of these, --seed with all but --check; --help and --version stand alone.
// Every option may be given once: a second one is refused rather than silently winning, so a
// script that builds a command line wrongly learns of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/LotterySettings.h"

enum class CommandLineAction {
  kRun,      // the form on the terminal
  kPlain,    // the plain dialogue on standard input and output
  kAnswers,  // the files written from the answers given, nothing shown
  kCheck,    // --check: the data files looked at, nothing changed
  kHelp,     // --help: the usage on standard output, status 0
  kVersion,  // --version: the version on standard output, status 0
  kMisuse,   // anything wrong: a one-line complaint and the usage hint on standard error, status 2
};

struct CommandLine {
  CommandLineAction action = CommandLineAction::kRun;
  // kMisuse: what is wrong, naming the option, without the program's name or a line end.
  std::string complaint;
  // -C DIR or --directory DIR: the option as it was spelt, and the directory.
  std::optional<std::pair<std::string, std::string>> directory;
  // --seed N: the generator's seed instead of the clock's.
  std::optional<std::uint64_t> seed;
  // kAnswers: the five answers, accepted by the form's rules.
  LotterySettings answers;
};

// What the arguments (without the program's name) ask for. `term` is the value of TERM (nullptr
// when it is not set): "dumb" asks for the plain dialogue when no answers are given.
[[nodiscard]] CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments,
                                           const char* term = nullptr);

// The usage text, several lines ending in a line end, none wider than 80 columns.
[[nodiscard]] std::string UsageText();
// The one line that follows a complaint and points to --help, with a line end.
[[nodiscard]] std::string UsageHint();
// "lotto-setup " and the version, then the copyright and the licence, as GNU programs show
// them; each line with a line end.
[[nodiscard]] std::string VersionText();
