// The command line. Without options the form runs. --plain asks the same questions as a plain
// line-by-line dialogue, and so does a run without options where TERM is dumb or where the
// user's one-time setting (LOTTO_SETUP_PLAIN) makes the dialogue the default; --form then asks
// for the form all the same. The answers, all of them given as options, replace the form
// altogether; --check looks at the data files and changes nothing. -C/--directory goes with any
// of these, --seed with all but --check. --help and --version are answered where they stand, as
// GNU programs answer them: whatever follows is not looked at. Short options that take no value
// may be bundled (-hV). Every option may be given once: a second one is refused rather than
// silently winning, so a script that builds a command line wrongly learns of it.
#pragma once

#include <cstddef>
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

// -C DIR or --directory DIR.
struct DirectoryOption {
  std::string spelt;  // the option as it was spelt
  std::string path;   // the directory, in UTF-8 as the arguments are
  // Where the name stands: which argument (0 the first after the program's name) and the byte
  // of it where the name begins. What comes before it (-C, --directory=, a cluster of letters)
  // is ASCII, the same bytes in every character set, so this is its place in the argument's own
  // bytes too: a name is bytes, and is taken as it came (ArgumentAsName in RunPort.h).
  std::size_t argument = 0;
  std::size_t offset = 0;
  friend bool operator==(const DirectoryOption&, const DirectoryOption&) = default;
};

struct CommandLine {
  CommandLineAction action = CommandLineAction::kRun;
  // kMisuse: what is wrong, naming the option, without the program's name or a line end.
  std::string complaint;
  std::optional<DirectoryOption> directory;
  // --seed N: the generator's seed instead of the clock's.
  std::optional<std::uint64_t> seed;
  // kAnswers: every answer, accepted by the form's rules.
  LotterySettings answers{};
};

// The variable a user sets once, in a shell's start-up file or the system's settings, to have
// the plain dialogue by default: a screen reader keeps TERM as it is.
inline constexpr const char* kPlainSettingVariable = "LOTTO_SETUP_PLAIN";

// What the arguments (without the program's name) ask for. `term` is the value of TERM and
// `plainSetting` that of LOTTO_SETUP_PLAIN (nullptr when not set): "dumb", or a setting of any
// value but the empty text and "0", asks for the plain dialogue when neither answers nor --form
// are given.
[[nodiscard]] CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments,
                                           const char* term = nullptr,
                                           const char* plainSetting = nullptr);
