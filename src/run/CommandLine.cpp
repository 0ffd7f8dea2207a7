// Reading the command line. Arguments are read left to right and the first thing wrong is the
// one complained about; a value is judged where it stands.
#include "run/CommandLine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <variant>

#include "form/Questions.h"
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

// Reads the arguments left to right, one option at a time, and stops at the first that ends the
// reading: --help or --version, or anything wrong, which becomes the complaint.
class CommandLineReader {
 public:
  explicit CommandLineReader(const std::vector<std::string_view>& arguments)
      : arguments_(arguments) {}

  CommandLine Read(const char* term, const char* plainSetting) {
    while (next_ < arguments_.size()) {
      if (!ReadArgument()) return line_;
    }
    return ChooseRun(term, plainSetting);
  }

 private:
  // Each of these gives false where the reading stops.

  bool ReadArgument() {
    const std::string_view argument = arguments_[next_++];
    if (!optionsEnded_ && argument == kEndOfOptions) {
      optionsEnded_ = true;
      return true;
    }
    if (!optionsEnded_ && argument.starts_with("--")) return ReadLongOption(argument);
    if (!optionsEnded_ && argument.size() > 1 && argument.front() == '-') {
      return ReadShortOptions(argument);
    }
    return Refuse(QuotedValue(argument) + ": not an option; the program takes options only");
  }

  // --name, --name=VALUE, or an abbreviation of the name.
  bool ReadLongOption(std::string_view argument) {
    std::string_view name = argument;
    std::optional<std::string_view> attached;
    std::size_t offset = 0;
    if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      offset = equals + 1;
      attached = argument.substr(offset);
    }
    std::variant<const Option*, std::string> found = FindLongOption(name);
    if (auto* const complaint = std::get_if<std::string>(&found)) {
      return Refuse(std::move(*complaint));
    }
    return Take(*std::get<const Option*>(found), attached, offset);
  }

  // Each letter of a cluster in turn (-hV): the options that take no value may be bundled, and
  // one that takes a value takes the rest of the cluster or, with nothing left, the next
  // argument (-CDIR, -C DIR).
  bool ReadShortOptions(std::string_view argument) {
    for (std::size_t letter = 1; letter < argument.size();) {
      const std::string shortName = std::string("-") + argument[letter++];
      const Option* const option = FindOption(shortName);
      if (option == nullptr) return Refuse(ShownValue(shortName) + ": no such option");
      if (option->kind == Kind::kValue && letter < argument.size()) {
        return Take(*option, argument.substr(letter), letter);
      }
      if (!Take(*option, std::nullopt, 0)) return false;
    }
    return true;
  }

  // `attached`: the value given in the option's own argument, from byte `offset` of it.
  bool Take(const Option& option, std::optional<std::string_view> attached, std::size_t offset) {
    // Messages name an abbreviated option in full.
    const std::string spelt(option.name);
    bool& seen = given_.Of(option);
    if (seen) return Refuse(spelt + ": given twice");
    seen = true;

    if (option.kind != Kind::kValue) {
      if (attached) return Refuse(spelt + ": takes no value");
      if (option.kind == Kind::kShow) {
        // As GNU programs do: the help or the version, whatever follows.
        line_.action =
            option.slot == Slot::kHelp ? CommandLineAction::kHelp : CommandLineAction::kVersion;
        return false;
      }
      return true;
    }
    if (attached) return TakeValue(option, spelt, *attached, {next_ - 1, offset});
    if (next_ < arguments_.size()) {
      const std::size_t argument = next_++;
      return TakeValue(option, spelt, arguments_[argument], {argument, 0});
    }
    return Refuse(spelt + ": needs a value: " + WhatItTakes(option));
  }

  // Where a value stands: its argument, and the byte of it where the value begins.
  struct Place {
    std::size_t argument;
    std::size_t offset;
  };

  // A value is judged where it stands.
  bool TakeValue(const Option& option, const std::string& spelt, std::string_view value,
                 Place place) {
    switch (option.slot) {
      case Slot::kDirectory:
        line_.directory = DirectoryOption{spelt, std::string(value), place.argument, place.offset};
        break;
      case Slot::kSeed:
        line_.seed = SeedValue(value);
        if (!line_.seed) {
          std::string complaint = spelt;
          complaint.append(": ").append(QuotedValue(value)).append(" is not ").append(SeedRange());
          return Refuse(std::move(complaint));
        }
        break;
      case Slot::kAnswer:
        if (auto complaint = AcceptAnswerOption(option.question, value, line_.answers)) {
          return Refuse(std::move(*complaint));
        }
        break;
      default:
        break;
    }
    return true;
  }

  // The run the options given ask for, once every argument is read.
  CommandLine ChooseRun(const char* term, const char* plainSetting) {
    const auto answered = std::count(given_.answers.begin(), given_.answers.end(), true);
    if (given_.check) {
      // A look that changes nothing takes nothing that says what to write, or how to ask.
      if (answered > 0) return Misuse("--check: changes nothing, so it cannot go with the answers");
      if (given_.plain) return Misuse("--check: asks nothing, so it cannot go with --plain");
      if (given_.form) return Misuse("--check: asks nothing, so it cannot go with --form");
      if (given_.seed) return Misuse("--check: draws no tickets, so it cannot go with --seed");
      line_.action = CommandLineAction::kCheck;
      return line_;
    }
    if (answered == 0) {
      if (given_.plain && given_.form) return Misuse("--form: cannot go with --plain");
      const bool dumb = term != nullptr && std::strcmp(term, "dumb") == 0;
      // The form asked for is the form, even where it then finds no terminal it can draw on.
      const bool plainByDefault = (dumb || PlainSettingOn(plainSetting)) && !given_.form;
      if (given_.plain || plainByDefault) line_.action = CommandLineAction::kPlain;
      return line_;
    }
    if (const auto* const missing = std::find(given_.answers.begin(), given_.answers.end(), false);
        missing != given_.answers.end()) {
      const auto question = static_cast<std::size_t>(missing - given_.answers.begin());
      const form::Question& asked = form::Questions().at(question);
      std::string complaint(asked.option);
      complaint.append(": missing (")
          .append(asked.accepts)
          .append("); the ")
          .append(form::QuestionCountInWords())
          .append(" answers go together");
      return Misuse(std::move(complaint));
    }
    if (given_.plain) {
      return Misuse("--plain: asks the questions itself, so it cannot go with the answers");
    }
    if (given_.form) {
      return Misuse("--form: asks the questions itself, so it cannot go with the answers");
    }
    line_.action = CommandLineAction::kAnswers;
    return line_;
  }

  bool Refuse(std::string complaint) {
    line_ = Misuse(std::move(complaint));
    return false;
  }

  const std::vector<std::string_view>& arguments_;
  std::size_t next_ = 0;
  bool optionsEnded_ = false;
  Given given_;
  CommandLine line_;
};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments, const char* term,
                             const char* plainSetting) {
  return CommandLineReader(arguments).Read(term, plainSetting);
}
