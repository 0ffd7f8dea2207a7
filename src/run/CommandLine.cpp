// Reading the command line and the texts it can ask for. Arguments are read left to right and
// the first thing wrong is the one complained about; a value is judged where it stands.
#include "run/CommandLine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <variant>

#include "run/AnswerOptions.h"
#include "text/ShownValue.h"

namespace {

enum class Kind {
  kShow,   // --help, --version: shown where it stands, nothing after it looked at
  kFlag,   // --plain, --form, --check
  kValue,  // everything else: the value follows, or comes after "=" in a long option
};

// What an option is about; -C and --directory are one option spelt two ways.
enum class Slot { kHelp, kVersion, kPlain, kForm, kCheck, kDirectory, kSeed, kAnswer };

struct Option {
  std::string_view name;
  Kind kind;
  Slot slot;
  std::size_t question = 0;  // kAnswer: which one
};

// The options that answer no question; each question's row names its own.
constexpr std::array<Option, 10> kOtherOptions = {{
    {"--help", Kind::kShow, Slot::kHelp},
    {"-h", Kind::kShow, Slot::kHelp},
    {"--version", Kind::kShow, Slot::kVersion},
    {"-V", Kind::kShow, Slot::kVersion},
    {"--plain", Kind::kFlag, Slot::kPlain},
    {"--form", Kind::kFlag, Slot::kForm},
    {"--check", Kind::kFlag, Slot::kCheck},
    {"-C", Kind::kValue, Slot::kDirectory},
    {"--directory", Kind::kValue, Slot::kDirectory},
    {"--seed", Kind::kValue, Slot::kSeed},
}};

constexpr std::size_t kOptionCount = kOtherOptions.size() + form::kQuestionCount;

// Every option: those above, then one for each question in the order they are asked.
const std::array<Option, kOptionCount>& Options() {
  static const std::array<Option, kOptionCount> options = [] {
    std::array<Option, kOptionCount> all{};
    std::copy(kOtherOptions.begin(), kOtherOptions.end(), all.begin());
    for (std::size_t question = 0; question < form::kQuestionCount; ++question) {
      all.at(kOtherOptions.size() + question) = {form::Questions().at(question).option,
                                                 Kind::kValue, Slot::kAnswer, question};
    }
    return all;
  }();
  return options;
}

// Made when asked for, not before the program runs: an allocation that fails there has no one
// to answer it.
std::string SeedRange() {
  return "a number from 0 to " + std::to_string(std::numeric_limits<std::uint64_t>::max());
}

// Ends the options, as with getopt; the program takes no other arguments, so what follows it is
// refused all the same, but no longer as an option.
constexpr std::string_view kEndOfOptions = "--";

const Option* FindOption(std::string_view name) {
  const std::array<Option, kOptionCount>& options = Options();
  const auto* const found = std::find_if(options.begin(), options.end(),
                                         [&](const Option& option) { return option.name == name; });
  return found == options.end() ? nullptr : found;
}

// A long option by its name or an abbreviation of it, as getopt_long takes them: the option
// whose name it is, or the one option whose name it begins. Otherwise the complaint.
std::variant<const Option*, std::string> FindLongOption(std::string_view name) {
  if (const Option* const exact = FindOption(name)) return exact;
  std::vector<const Option*> candidates;
  if (name.size() > kEndOfOptions.size()) {
    for (const Option& option : Options()) {
      if (option.name.starts_with("--") && option.name.starts_with(name)) {
        candidates.push_back(&option);
      }
    }
  }
  if (candidates.size() == 1) return candidates.front();
  std::string complaint = ShownValue(name);
  if (candidates.empty()) return complaint + ": no such option";
  complaint += ": ambiguous, it could be ";
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (i > 0) complaint += i + 1 == candidates.size() ? " or " : ", ";
    complaint += candidates[i]->name;
  }
  return complaint;
}

// The seed's value: decimal digits only (leading zeros allowed), no more than 64 bits.
std::optional<std::uint64_t> SeedValue(std::string_view text) {
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// What an option's value must be, for the complaint about a missing one.
std::string WhatItTakes(const Option& option) {
  switch (option.slot) {
    case Slot::kDirectory:
      return "an existing directory";
    case Slot::kSeed:
      return SeedRange();
    case Slot::kAnswer:
      return form::Questions().at(option.question).accepts;
    default:
      return "";
  }
}

// Which options have been given so far.
struct Given {
  bool help = false;
  bool version = false;
  bool plain = false;
  bool form = false;
  bool check = false;
  bool directory = false;
  bool seed = false;
  std::array<bool, form::kQuestionCount> answers{};

  bool& Of(const Option& option) {
    switch (option.slot) {
      case Slot::kHelp:
        return help;
      case Slot::kVersion:
        return version;
      case Slot::kPlain:
        return plain;
      case Slot::kForm:
        return form;
      case Slot::kCheck:
        return check;
      case Slot::kDirectory:
        return directory;
      case Slot::kSeed:
        return seed;
      case Slot::kAnswer:
        break;
    }
    return answers.at(option.question);
  }
};

// LOTTO_SETUP_PLAIN is on: set, and to something else than nothing or 0, as a user who writes
// LOTTO_SETUP_PLAIN=0 means it.
bool PlainSettingOn(const char* setting) {
  return setting != nullptr && std::strcmp(setting, "") != 0 && std::strcmp(setting, "0") != 0;
}

CommandLine Misuse(std::string complaint) {
  CommandLine line;
  line.action = CommandLineAction::kMisuse;
  line.complaint = std::move(complaint);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments, const char* term,
                             const char* plainSetting) {
  CommandLine line;
  Given given;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!optionsEnded && argument == kEndOfOptions) {
      optionsEnded = true;
      continue;
    }
    const bool longOption = !optionsEnded && argument.starts_with("--");
    const bool shortOptions =
        !optionsEnded && !longOption && argument.size() > 1 && argument.front() == '-';
    if (!longOption && !shortOptions) {
      return Misuse(QuotedValue(argument) + ": not an option; the program takes options only");
    }
    // A long option, or each letter of a cluster of short ones (-hV) in turn: the options that
    // take no value may be bundled, and one that takes a value takes the rest of the cluster or,
    // with nothing left, the next argument (-CDIR, -C DIR).
    std::size_t letter = 1;
    bool clusterEnded = false;
    while (!clusterEnded) {
      std::string_view name = argument;
      std::optional<std::string_view> attached;
      const Option* option = nullptr;
      if (longOption) {
        clusterEnded = true;
        if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
          name = argument.substr(0, equals);
          attached = argument.substr(equals + 1);
        }
        std::variant<const Option*, std::string> found = FindLongOption(name);
        if (auto* const complaint = std::get_if<std::string>(&found)) {
          return Misuse(std::move(*complaint));
        }
        option = std::get<const Option*>(found);
      } else {
        const std::string shortName = std::string("-") + argument[letter];
        option = FindOption(shortName);
        if (option == nullptr) return Misuse(ShownValue(shortName) + ": no such option");
        ++letter;
        clusterEnded = letter == argument.size();
        if (option->kind == Kind::kValue && !clusterEnded) {
          attached = argument.substr(letter);
          clusterEnded = true;
        }
      }
      // Messages name an abbreviated option in full.
      const std::string spelt(option->name);
      bool& seen = given.Of(*option);
      if (seen) return Misuse(spelt + ": given twice");
      seen = true;

      if (option->kind != Kind::kValue) {
        if (attached) return Misuse(spelt + ": takes no value");
        if (option->kind == Kind::kShow) {
          // As GNU programs do: the help or the version, whatever follows.
          line.action =
              option->slot == Slot::kHelp ? CommandLineAction::kHelp : CommandLineAction::kVersion;
          return line;
        }
        continue;
      }
      std::string_view value;
      if (attached) {
        value = *attached;
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      } else {
        return Misuse(spelt + ": needs a value: " + WhatItTakes(*option));
      }
      switch (option->slot) {
        case Slot::kDirectory:
          line.directory.emplace(spelt, std::string(value));
          break;
        case Slot::kSeed:
          line.seed = SeedValue(value);
          if (!line.seed) {
            std::string complaint = spelt;
            complaint.append(": ")
                .append(QuotedValue(value))
                .append(" is not ")
                .append(SeedRange());
            return Misuse(std::move(complaint));
          }
          break;
        case Slot::kAnswer:
          if (auto complaint = AcceptAnswerOption(option->question, value, line.answers)) {
            return Misuse(std::move(*complaint));
          }
          break;
        default:
          break;
      }
    }
  }

  const auto answered = std::count(given.answers.begin(), given.answers.end(), true);
  if (given.check && line.action == CommandLineAction::kRun) {
    // A look that changes nothing takes nothing that says what to write, or how to ask.
    if (answered > 0) return Misuse("--check: changes nothing, so it cannot go with the answers");
    if (given.plain) return Misuse("--check: asks nothing, so it cannot go with --plain");
    if (given.form) return Misuse("--check: asks nothing, so it cannot go with --form");
    if (given.seed) return Misuse("--check: draws no tickets, so it cannot go with --seed");
    line.action = CommandLineAction::kCheck;
    return line;
  }
  if (answered == 0) {
    // --help and --version answer as they are wherever they are asked.
    if (line.action != CommandLineAction::kRun) return line;
    if (given.plain && given.form) return Misuse("--form: cannot go with --plain");
    const bool dumb = term != nullptr && std::strcmp(term, "dumb") == 0;
    // The form asked for is the form, even where it then finds no terminal it can draw on.
    const bool plainByDefault = (dumb || PlainSettingOn(plainSetting)) && !given.form;
    if (given.plain || plainByDefault) line.action = CommandLineAction::kPlain;
    return line;
  }
  if (const auto* const missing = std::find(given.answers.begin(), given.answers.end(), false);
      missing != given.answers.end()) {
    const auto question = static_cast<std::size_t>(missing - given.answers.begin());
    const form::Question& asked = form::Questions().at(question);
    return Misuse(std::string(asked.option) + ": missing (" + asked.accepts +
                  "); the five answers go together");
  }
  if (given.plain) {
    return Misuse("--plain: asks the questions itself, so it cannot go with the answers");
  }
  if (given.form) {
    return Misuse("--form: asks the questions itself, so it cannot go with the answers");
  }
  line.action = CommandLineAction::kAnswers;
  return line;
}

const HelpWords kPosixHelpWords = {
    "-h | --help", "/srv/lotto",
    "TERM=dumb gets it by itself,\n"
    "and so does every run while LOTTO_SETUP_PLAIN=1 is set in the environment;\n",
    "LICENSE or /usr/share/doc/lotto-setup/copyright"};
// TERM=dumb still asks for the plain dialogue there (Cygwin's Emacs sets it), but a console has
// no TERM, and a Windows user has no use for the word.
const HelpWords kWindowsHelpWords = {"/? | -h | --help", "C:\\LOTTO",
                                     "Every run gets it while\n"
                                     "LOTTO_SETUP_PLAIN=1 is set in the environment;\n",
                                     "LICENSE.txt, which comes with lotto-setup.exe"};

std::string UsageHint() {
  return "Usage: lotto-setup [OPTION]...  ('lotto-setup --help' lists the options)\n";
}

std::string UsageText(const HelpWords& words) {
  std::string text =
      "Usage: lotto-setup [-C DIR] [--seed N] [--plain | --form]\n"
      "       lotto-setup [-C DIR] [--seed N] --state NAME --numbers N --picks N\n"
      "                   --bonus Y|N --hits N\n"
      "       lotto-setup [-C DIR] --check\n"
      "       lotto-setup ";
  text.append(words.helpSpellings).append(" | -V | --version\n");
  text +=
      "\n"
      "Sets up the ZAV lottery program for the lottery you play. With a screen reader,\n"
      "or on a terminal that cannot address the cursor, run it with --plain: it asks\n"
      "the questions line by line. Otherwise a full-screen form asks for the state's\n"
      "name, how many numbers are drawn from, how many a ticket picks, whether a bonus\n"
      "number is drawn and how many hits make a win. After you confirm, the data files\n"
      "are written into the current directory, replacing the files of the same names:\n"
      "\n"
      "  LOTTO.SET    the settings\n"
      "  LOTTO.DEF    the ticket-set lists\n"
      "  LOTTO.LST\n"
      "  DEFAULT.LOT  starter tickets of random numbers\n"
      "  TICKET1.LOT\n"
      "  TICKET2.LOT\n"
      "  WHEEL.LST    the wheel list, for lotteries where six numbers are picked\n"
      "\n"
      "Given all five answers as options, it writes the files from them instead, shows\n"
      "nothing and needs no terminal; each answer is judged as the form judges it.\n"
      "--plain asks without cursor movement or colour. ";
  text.append(words.plainDefault);
  text +=
      "--form then shows the form for one run.\n"
      "The seed is a whole number from 0 to 18446744073709551615: the same answers and\n"
      "seed give the same files byte for byte.\n"
      "--check changes nothing: it says, one finding a line, whether the data files\n"
      "are one whole, valid set and whether a commit is unfinished; status 0 when\n"
      "they are a valid set and nothing is unfinished, 1 when not.\n"
      "\n"
      "Options, each given at most once; a long option also as --name=VALUE and by\n"
      "any abbreviation that names it alone (--sta), -C also as -CDIR; -- ends them:\n"
      "  --state NAME         the state's name, 4 to 16 characters  --state \"new york\"\n"
      "  --numbers N          how many numbers, 33 to 55            --numbers 49\n"
      "  --picks N            how many a ticket picks, 5 to 7       --picks 6\n"
      "  --bonus Y|N          whether a bonus number is drawn       --bonus yes\n"
      "  --hits N             how many hits make a win, 2 to 4      --hits 3\n"
      "  --plain              the questions line by line            --plain\n"
      "  --form               the form, not the plain dialogue      --form\n"
      "  --check              look at the data files, change none   --check\n"
      "  -C, --directory DIR  the files go into DIR, not here       -C ";
  text.append(words.directoryExample).append("\n");
  text +=
      "  --seed N             tickets from seed N, not the clock    --seed 42\n"
      "  -h, --help           show this text and end                --help\n"
      "  -V, --version        show the version and end              --version\n";
  return text;
}

std::string VersionText(const HelpWords& words) {
  std::string text = "lotto-setup " LOTTO_VERSION
                     "\n"
                     "Copyright (C) 2026 The lotto-setup authors\n"
                     "License: MIT (see ";
  text.append(words.licence).append(").\n");
  text +=
      "This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n";
  return text;
}
