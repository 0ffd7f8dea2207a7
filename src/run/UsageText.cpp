// The usage, version and hint texts. The usage's synopsis of the answers, its list of what the
// form asks for and its option lines for the answers are made from the question rows; its
// paragraphs are filled to the width a terminal shows.
#include "run/UsageText.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include "form/Questions.h"

namespace {

// The usage's lines are no wider than this, so that a terminal of 80 columns shows each on a
// line of its own.
constexpr std::size_t kUsageWidth = 79;
// Where the second line of a synopsis starts: under the first option, behind "lotto-setup ".
constexpr std::size_t kSynopsisIndent = 19;
// An option line's columns: the option from the third, what it does, then an example.
constexpr std::size_t kOptionColumnWidth = 21;
constexpr std::size_t kHelpColumnWidth = 38;

// Appends `pieces` to `text` as lines no wider than kUsageWidth, a blank between two pieces on
// one line: the first line starts with `lead`, those after it with `indent` blanks. Every line
// is ended.
void AppendFilled(std::string& text, std::string lead, const std::vector<std::string>& pieces,
                  std::size_t indent = 0) {
  std::string line = std::move(lead);
  bool started = false;
  for (const std::string& piece : pieces) {
    if (started && line.size() + 1 + piece.size() > kUsageWidth) {
      text.append(line).append("\n");
      line.assign(indent, ' ');
      started = false;
    }
    if (started) line += ' ';
    line += piece;
    started = true;
  }
  text.append(line).append("\n");
}

// The words of `prose`, split at its blanks.
std::vector<std::string> WordsOf(std::string_view prose) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < prose.size();) {
    const std::size_t end = std::min(prose.find(' ', at), prose.size());
    if (end > at) words.emplace_back(prose.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// "a, b and c".
std::string Enumeration(const std::vector<std::string_view>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

// "--state NAME".
std::string OptionAndValue(const form::Question& question) {
  return std::string(question.option) + " " + std::string(question.optionValue);
}

// One option's line of the usage: the option and its value, what it does, an example; each
// column at least two blanks from the next.
std::string OptionLine(std::string_view option, std::string_view help, std::string_view example) {
  const auto padded = [](std::string_view column, std::size_t width) {
    std::string text(column);
    return text.append(std::max(width, column.size() + 2) - column.size(), ' ');
  };
  return "  " + padded(option, kOptionColumnWidth) + padded(help, kHelpColumnWidth) +
         std::string(example) + "\n";
}

}  // namespace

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
  std::string text = "Usage: lotto-setup [-C DIR] [--seed N] [--plain | --form]\n";
  std::vector<std::string> answerSynopsis = {"[-C DIR]", "[--seed N]"};
  std::transform(form::Questions().begin(), form::Questions().end(),
                 std::back_inserter(answerSynopsis), OptionAndValue);
  AppendFilled(text, "       lotto-setup ", answerSynopsis, kSynopsisIndent);
  text += "       lotto-setup [-C DIR] --check\n";
  text.append("       lotto-setup ").append(words.helpSpellings).append(" | -V | --version\n");
  text += "\n";

  std::vector<std::string_view> topics;
  std::transform(form::Questions().begin(), form::Questions().end(), std::back_inserter(topics),
                 [](const form::Question& question) { return question.topic; });
  AppendFilled(text, "",
               WordsOf("Sets up the ZAV lottery program for the lottery you play. With a screen "
                       "reader, or on a terminal that cannot address the cursor, run it with "
                       "--plain: it asks the questions line by line. Otherwise a full-screen form "
                       "asks for " +
                       Enumeration(topics) +
                       ". After you confirm, the data files are written into the current "
                       "directory, replacing the files of the same names:"));
  text +=
      "\n"
      "  LOTTO.SET    the settings\n"
      "  LOTTO.DEF    the ticket-set lists\n"
      "  LOTTO.LST\n"
      "  DEFAULT.LOT  starter tickets of random numbers\n"
      "  TICKET1.LOT\n"
      "  TICKET2.LOT\n"
      "  WHEEL.LST    the wheel list, for lotteries where six numbers are picked\n"
      "\n";
  AppendFilled(text, "",
               WordsOf("Given all " + std::string(form::QuestionCountInWords()) +
                       " answers as options, it writes the files from them instead, shows nothing "
                       "and needs no terminal; each answer is judged as the form judges it."));
  text += "--plain asks without cursor movement or colour. ";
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
      "any abbreviation that names it alone (--sta), -C also as -CDIR; -- ends them:\n";
  for (const form::Question& question : form::Questions()) {
    text += OptionLine(OptionAndValue(question), question.optionHelp(),
                       std::string(question.option) + " " + std::string(question.optionExample));
  }
  text += OptionLine("--plain", "the questions line by line", "--plain");
  text += OptionLine("--form", "the form, not the plain dialogue", "--form");
  text += OptionLine("--check", "look at the data files, change none", "--check");
  text += OptionLine("-C, --directory DIR", "the files go into DIR, not here",
                     "-C " + std::string(words.directoryExample));
  text += OptionLine("--seed N", "tickets from seed N, not the clock", "--seed 42");
  text += OptionLine("-h, --help", "show this text and end", "--help");
  text += OptionLine("-V, --version", "show the version and end", "--version");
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
