// Reading the command line: which run it asks for, the values it carries, and the one-line
// complaint about anything wrong, which always names the option.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "run/CommandLine.h"
#include "support/QuestionTable.h"

// A failure names the action, not the bytes of the enumeration.
void PrintTo(CommandLineAction action, std::ostream* out) {
  // Every listed action returns from its own case, so the statement after the switch is reached by
  // a value outside the list alone, and prints it as a number. With no default here, a compiler
  // that warns about unhandled enumerators can point out an action added later. GoogleTest finds
  // this function by argument-dependent lookup, so it has to stand outside the unnamed namespace
  // below.
  switch (action) {
    case CommandLineAction::kRun:
      *out << "kRun (the form)";
      return;
    case CommandLineAction::kPlain:
      *out << "kPlain (the plain dialogue)";
      return;
    case CommandLineAction::kAnswers:
      *out << "kAnswers (the files from the answers given)";
      return;
    case CommandLineAction::kCheck:
      *out << "kCheck (a look at the files)";
      return;
    case CommandLineAction::kHelp:
      *out << "kHelp";
      return;
    case CommandLineAction::kVersion:
      *out << "kVersion";
      return;
    case CommandLineAction::kMisuse:
      *out << "kMisuse (a complaint)";
      return;
  }
  *out << "CommandLineAction(" << static_cast<int>(action) << ")";
}

namespace {

// Every question's option with a good answer.
const std::vector<std::string_view> kEveryAnswer = [] {
  // The elements are views of the table's text, not copies, so they hold good as long as the
  // question table does.
  std::vector<std::string_view> arguments;
  // A row adds two elements, the option and then its value as a separate argument, so five
  // questions give ten arguments in the table's order.
  for (const questiontable::QuestionRow& question : questiontable::kQuestions) {
    arguments.push_back(question.option);
    arguments.push_back(question.ohio.typed);
  }
  return arguments;
}();

// Four characters and blanks: a name once trimmed, but more than the form's line takes.
const std::string kOverlongName = "IOWA" + std::string(123, ' ');

// Twenty control bytes, each shown as four characters: the 57 shown before the mark would end
// inside the fifteenth escape, so the cut comes after the fourteenth.
const std::string kOverlongEscapes(20, '\x01');
// Joins `times` copies of `piece` end to end; zero or a negative count gives an empty string,
// because the loop body does not run.
std::string Repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}
// The doubled backslash makes each piece the four visible characters of an escape, not the control
// byte itself. Fourteen of them are 56 characters, one short of the 57 allowed; a fifteenth would
// reach 60.
const std::string kShownEscapes = Repeated("\\x01", 14);

// Every answer again, the last question's first, every other one as --name=VALUE.
const std::vector<std::string> kEveryAnswerReversed = [] {
  // These are strings where kEveryAnswer has views: an argument joined with "=" is built here and
  // stands nowhere in the table, so something has to own it.
  std::vector<std::string> arguments;
  // The index is unsigned, so it is tested before it is decremented: the body sees size - 1 down
  // to 0 and the loop then ends. A condition such as i >= 0 would hold for every value and run
  // past the front.
  for (std::size_t i = questiontable::kQuestions.size(); i-- > 0;) {
    const questiontable::QuestionRow& question = questiontable::kQuestions.at(i);
    // A copy of its own, since the joined form below appends to it in place.
    std::string option(question.option);
    const std::string value(question.ohio.typed);
    // The size itself keeps the alternation. A joined answer adds one element and a separate one
    // adds two, so the size runs 0, 1, 3, 4, 6, 7 for five questions: at 0, 3 and 6 the answer is
    // joined, at 1 and 4 it is split. Adding anything else to the vector would upset the pattern.
    if (arguments.size() % 3 == 0) {
      arguments.push_back(option.append("=").append(value));
    } else {
      arguments.insert(arguments.end(), {option, value});
    }
  }
  return arguments;
}();

// Puts the whole set of answers in front of `more`, so the extra options come last on the line.
// The parameter is taken by value because it is changed and handed back; the caller's list stays
// as it was.
std::vector<std::string_view> EveryAnswerAnd(std::vector<std::string_view> more) {
  more.insert(more.begin(), kEveryAnswer.begin(), kEveryAnswer.end());
  return more;
}

// A row holds no TERM, so it suits cases where the terminal plays no part; the tables of the later
// tests carry their own fields for what they vary.
struct ParseCase {
  std::vector<std::string_view> arguments;
  CommandLineAction action;
};

// --help and --version are answered where they stand, as GNU programs answer them: what comes
// before must be right, what follows is not looked at.
TEST(ParseCommandLine, AnswersHelpAndVersionWhereTheyStand) {
  // The rows fix when each check is made. A bad value (56, where 33 to 55 is allowed) or a
  // repeated --seed counts as soon as it is met, so a later --help does not hide it. Whether all
  // five answers are there is a question for the end of the line: --state and --numbers alone,
  // followed by --he, still give the help. Inside a cluster the first letter decides, so -hV is
  // help and -Vh is version.
  const ParseCase cases[] = {
      {{}, CommandLineAction::kRun},
      {{"--help"}, CommandLineAction::kHelp},
      {{"--version"}, CommandLineAction::kVersion},
      {{"--HELP"}, CommandLineAction::kMisuse},
      {{"-h"}, CommandLineAction::kHelp},
      {{"-V"}, CommandLineAction::kVersion},
      {{"-H"}, CommandLineAction::kMisuse},
      {{"-v"}, CommandLineAction::kMisuse},
      {{"--help="}, CommandLineAction::kMisuse},
      {{"--help", "--"}, CommandLineAction::kHelp},
      {{"--", "--help"}, CommandLineAction::kMisuse},
      {{"-h", "-V"}, CommandLineAction::kHelp},
      {{"-hV"}, CommandLineAction::kHelp},
      {{"-Vh"}, CommandLineAction::kVersion},
      {{"--"}, CommandLineAction::kRun},
      {{""}, CommandLineAction::kMisuse},
      {{"OHIO"}, CommandLineAction::kMisuse},
      {{"--help", "--help"}, CommandLineAction::kHelp},
      {{"--version", "--help"}, CommandLineAction::kVersion},
      {{"-C", "d", "--help"}, CommandLineAction::kHelp},
      {{"-Cd", "-h"}, CommandLineAction::kHelp},
      {{"--plain", "--version"}, CommandLineAction::kVersion},
      {{"--check", "--help"}, CommandLineAction::kHelp},
      {{"--state", "ohio", "--numbers", "49", "--he"}, CommandLineAction::kHelp},
      {EveryAnswerAnd({"--version"}), CommandLineAction::kVersion},
      {{"--help", "--bogus", "OHIO"}, CommandLineAction::kHelp},
      {{"--bogus", "--help"}, CommandLineAction::kMisuse},
      {{"--numbers", "56", "--help"}, CommandLineAction::kMisuse},
      {{"--seed", "1", "--seed", "2", "--help"}, CommandLineAction::kMisuse},
      {{"OHIO", "--help"}, CommandLineAction::kMisuse},
      // A value is the value, even one spelt as an option.
      {{"-C", "--help"}, CommandLineAction::kRun},
  };
  for (const ParseCase& c : cases) {
    std::string shown;
    // The arguments are joined, a blank after each, so that a failure shows the row as it would be
    // typed; this table has no text of its own to tell the rows apart.
    for (const std::string_view argument : c.arguments) shown.append(argument).append(" ");
    // The terminal and the setting are left to their defaults. The first row, with no arguments,
    // expects the form, so the defaults must not ask for the plain dialogue.
    EXPECT_EQ(ParseCommandLine(c.arguments).action, c.action) << shown;
  }
}

TEST(ParseCommandLine, ChoosesTheRun) {
  struct Case {
    const char* why;
    std::vector<std::string_view> arguments;
    // Null stands for TERM not being set, which is a different case from a terminal named "dumb":
    // the first still gives the form, the second the plain dialogue.
    const char* term;
    CommandLineAction action;
  };
  // What the options ask for comes before what the terminal can do. With "dumb", no arguments give
  // the dialogue, but -V, --check and the full set of answers keep their own action. The last row
  // takes views of kEveryAnswerReversed, whose strings last as long as the program, so they are
  // still valid when the loop reads them.
  const Case cases[] = {
      {"nothing: the form", {}, "xterm", CommandLineAction::kRun},
      {"TERM unset: still the form, which then says it has no terminal",
       {},
       nullptr,
       CommandLineAction::kRun},
      {"a terminal that cannot address the cursor", {}, "dumb", CommandLineAction::kPlain},
      {"asked for", {"--plain"}, "xterm", CommandLineAction::kPlain},
      {"the help on a terminal that cannot address the cursor",
       {"--help"},
       "dumb",
       CommandLineAction::kHelp},
      {"the version there", {"-V"}, "dumb", CommandLineAction::kVersion},
      {"the directory and the seed go with the form",
       {"-C", "/tmp", "--seed", "1"},
       "xterm",
       CommandLineAction::kRun},
      {"the directory and the seed go with the dialogue",
       {"--seed=1", "--directory=/tmp"},
       "dumb",
       CommandLineAction::kPlain},
      {"every answer: no form", kEveryAnswer, "xterm", CommandLineAction::kAnswers},
      {"every answer: no terminal of any kind needed", kEveryAnswer, "dumb",
       CommandLineAction::kAnswers},
      {"a look at the files", {"--check"}, "xterm", CommandLineAction::kCheck},
      {"a look needs no terminal and goes with the directory",
       {"-C", "/tmp", "--check"},
       "dumb",
       CommandLineAction::kCheck},
      {"the answers in any order, as --name=VALUE too",
       std::vector<std::string_view>(kEveryAnswerReversed.begin(), kEveryAnswerReversed.end()),
       nullptr, CommandLineAction::kAnswers},
  };
  for (const Case& c : cases) {
    // The trace adds the row's description to a failure inside this pass of the loop, and goes
    // away at the end of the pass.
    SCOPED_TRACE(c.why);
    EXPECT_EQ(ParseCommandLine(c.arguments, c.term).action, c.action);
  }
}

// LOTTO_SETUP_PLAIN, set once by a user who wants the plain dialogue every time (a screen
// reader keeps TERM as it is), and the options that choose otherwise for one run.
TEST(ParseCommandLine, TheOneTimeSettingMakesThePlainDialogueTheDefault) {
  struct Case {
    const char* why;
    std::vector<std::string_view> arguments;
    const char* term;
    // Passed as the third argument in place of the environment, so the outcome does not depend on
    // what the machine running the test has set. Null means the variable is not set.
    const char* setting;
    CommandLineAction action;
  };
  // Three sources are weighed here, an option first, then the setting, then TERM. With the setting
  // at "1", xterm alone gives the dialogue, yet --form brings back the form; --form also wins over
  // "dumb". The full set of answers and --help go their own way whatever the setting says.
  const Case cases[] = {
      {"set to 1", {}, "xterm", "1", CommandLineAction::kPlain},
      {"set to anything else but 0", {}, "xterm", "yes", CommandLineAction::kPlain},
      {"without a TERM", {}, nullptr, "1", CommandLineAction::kPlain},
      {"set to 0: off", {}, "xterm", "0", CommandLineAction::kRun},
      {"set to nothing: off", {}, "xterm", "", CommandLineAction::kRun},
      {"not set", {}, "xterm", nullptr, CommandLineAction::kRun},
      {"with the directory and the seed",
       {"-C", "/tmp", "--seed=1"},
       "xterm",
       "1",
       CommandLineAction::kPlain},
      {"--form overrides it for one run", {"--form"}, "xterm", "1", CommandLineAction::kRun},
      {"--form abbreviated", {"--fo"}, "xterm", "1", CommandLineAction::kRun},
      {"--form overrides TERM=dumb too, and then finds no terminal it can use",
       {"--form"},
       "dumb",
       nullptr,
       CommandLineAction::kRun},
      {"--form where nothing asks for the dialogue",
       {"--form"},
       "xterm",
       nullptr,
       CommandLineAction::kRun},
      {"--plain with it, as without it", {"--plain"}, "xterm", "1", CommandLineAction::kPlain},
      {"every answer still needs no dialogue", kEveryAnswer, "xterm", "1",
       CommandLineAction::kAnswers},
      {"--help still shows the help", {"--help"}, "xterm", "1", CommandLineAction::kHelp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const CommandLine line = ParseCommandLine(c.arguments, c.term, c.setting);
    // The complaint goes into the message because an unexpected kMisuse would otherwise not say
    // which option was refused.
    EXPECT_EQ(line.action, c.action) << line.complaint;
  }
}

TEST(ParseCommandLine, CarriesTheValues) {
  // The New York set, its name with the blanks the form cleans up.
  std::vector<std::string> arguments = questiontable::AnswerOptions(questiontable::kNewYorkSet);
  // The extra options go in before the views are made below: growing the vector can move its
  // strings, and views taken earlier would then point at freed memory.
  arguments.insert(arguments.end(),
                   {"--seed", "18446744073709551615", "--directory", "some where"});
  const CommandLine line =
      ParseCommandLine(std::vector<std::string_view>(arguments.begin(), arguments.end()));
  // A failure here ends the test, since comparing each value after a refused line would bury the
  // complaint under further failures.
  ASSERT_EQ(line.action, CommandLineAction::kAnswers) << line.complaint;
  EXPECT_EQ(line.answers.StateName.Str(), "NEW YORK");
  EXPECT_EQ(line.answers.NumberCount, 49);
  EXPECT_EQ(line.answers.PickCount, 6);
  EXPECT_EQ(line.answers.BonusDrawn.Str(), "Y");
  EXPECT_EQ(line.answers.MinimumHits, 3);
  // This is the largest unsigned 64-bit number, 2^64 - 1, so it shows that the top of the range is
  // accepted; one more is refused in the table of complaints. The seed is an optional, and an
  // empty one equals no number, so the line also checks that a seed is there.
  EXPECT_EQ(line.seed, 18446744073709551615ULL);
  // It has to be an ASSERT: the next lines look inside the optional, which is undefined when it is
  // empty.
  ASSERT_TRUE(line.directory.has_value());
  EXPECT_EQ(line.directory->spelt, "--directory");
  EXPECT_EQ(line.directory->path, "some where");

  // Zero is a seed like the others and must not be taken for none: an empty optional would not
  // compare equal to 0.
  EXPECT_EQ(ParseCommandLine({"--seed", "0"}).seed, 0U);
  EXPECT_EQ(ParseCommandLine({"--seed", "007"}).seed, 7U) << "leading zeros are still decimal";
  EXPECT_FALSE(ParseCommandLine({}).seed.has_value());
  EXPECT_FALSE(ParseCommandLine({}).directory.has_value());
}

TEST(ParseCommandLine, ComplainsInOneLineNamingTheOption) {
  struct Case {
    const char* why;
    std::vector<std::string_view> arguments;
    // A string rather than a pointer, because some rows put the expected text together from
    // pieces, such as the cut value and its "...".
    std::string complaint;
  };
  // The first thing wrong is the one reported: 56 for --numbers is named although --bogus follows.
  // Clashes between options are different, as --form and --plain give the same complaint in either
  // order. A clash also comes before missing answers: --hits 3 with --check complains of --check,
  // not of the four answers left out. In the overlong name, the 57 characters shown are the 4 of
  // IOWA and 53 of its blanks.
  const Case cases[] = {
      {"an unknown option", {"--bogus"}, "--bogus: no such option"},
      {"an unknown option with a value", {"--bogus=1"}, "--bogus: no such option"},
      {"an unknown short option", {"-x"}, "-x: no such option"},
      {"an unknown short option with more letters", {"-xyz"}, "-x: no such option"},
      {"an unknown letter in a cluster", {"-xh"}, "-x: no such option"},
      {"an unknown option shown without its control bytes",
       {"--x\x1b[2J"},
       "--x\\x1b[2J: no such option"},
      {"a stray argument", {"OHIO"}, "\"OHIO\": not an option; the program takes options only"},
      {"an empty argument", {""}, "\"\": not an option; the program takes options only"},
      {"a value with nothing after it", {"--state"}, "--state: needs a value: 4 to 16 characters"},
      {"a directory with nothing after it", {"-C"}, "-C: needs a value: an existing directory"},
      {"a seed with nothing after it",
       {"--seed"},
       "--seed: needs a value: a number from 0 to 18446744073709551615"},
      {"a flag with a value", {"--plain=yes"}, "--plain: takes no value"},
      {"help with a value", {"--help="}, "--help: takes no value"},
      {"an option repeated, even with the same value",
       {"--seed", "1", "--seed", "1"},
       "--seed: given twice"},
      {"one option spelt two ways", {"-C", "a", "--directory", "b"}, "--directory: given twice"},
      {"an answer repeated", {"--state", "ohio", "--state=iowa"}, "--state: given twice"},
      {"a flag repeated", {"--plain", "--plain"}, "--plain: given twice"},
      {"a look with the answers", EveryAnswerAnd({"--check"}),
       "--check: changes nothing, so it cannot go with the answers"},
      {"a look with one answer",
       {"--hits", "3", "--check"},
       "--check: changes nothing, so it cannot go with the answers"},
      {"a look with the dialogue",
       {"--plain", "--check"},
       "--check: asks nothing, so it cannot go with --plain"},
      {"a look with a seed",
       {"--check", "--seed", "4"},
       "--check: draws no tickets, so it cannot go with --seed"},
      {"a look with the form",
       {"--form", "--check"},
       "--check: asks nothing, so it cannot go with --form"},
      {"a refused answer, judged where it stands",
       {"--numbers", "56", "--bogus"},
       "--numbers: \"56\" is not a number from 33 to 55"},
      {"a refused state name", {"--state", "abc"}, "--state: \"abc\" is not 4 to 16 characters"},
      {"a refused bonus answer", {"--bonus", "maybe"}, "--bonus: \"maybe\" is not Y or N"},
      {"a line end in a name would split the settings file",
       {"--state", "NEW\nYORK"},
       R"(--state: "NEW\x0aYORK": "\x0a" is a control character)"},
      {"a character the PC lacks",
       {"--state", "10 \xe2\x82\xac"},
       "--state: \"10 \xe2\x82\xac\": \"\xe2\x82\xac\" is not a character of the PC character set"},
      {"more than the form's line takes",
       {"--state", kOverlongName},
       "--state: \"IOWA" + std::string(53, ' ') + "...\" is longer than 126 characters"},
      {"a long value of escapes is cut between two of them, never inside one",
       {"--state", kOverlongEscapes},
       "--state: \"" + kShownEscapes + R"(...": "\x01" is a control character)"},
      {"a negative seed",
       {"--seed", "-1"},
       "--seed: \"-1\" is not a number from 0 to 18446744073709551615"},
      {"a seed beyond 64 bits",
       {"--seed", "18446744073709551616"},
       "--seed: \"18446744073709551616\" is not a number from 0 to 18446744073709551615"},
      {"a hexadecimal seed",
       {"--seed", "0x10"},
       "--seed: \"0x10\" is not a number from 0 to 18446744073709551615"},
      {"a signed seed",
       {"--seed", "+5"},
       "--seed: \"+5\" is not a number from 0 to 18446744073709551615"},
      {"a seed with a blank",
       {"--seed", " 5"},
       "--seed: \" 5\" is not a number from 0 to 18446744073709551615"},
      {"an empty seed", {"--seed="}, "--seed: \"\" is not a number from 0 to 18446744073709551615"},
      {"answers missing: the first one missing is named",
       {"--state", "ohio", "--numbers", "49", "--hits", "3"},
       "--picks: missing (a number from 5 to 7); the five answers go together"},
      {"the last answer missing",
       {"--state", "ohio", "--numbers", "49", "--picks", "6", "--bonus", "n"},
       "--hits: missing (a number from 2 to 4); the five answers go together"},
      {"answers and the dialogue", EveryAnswerAnd({"--plain"}),
       "--plain: asks the questions itself, so it cannot go with the answers"},
      {"answers and the form", EveryAnswerAnd({"--form"}),
       "--form: asks the questions itself, so it cannot go with the answers"},
      {"the form and the dialogue", {"--form", "--plain"}, "--form: cannot go with --plain"},
      {"the dialogue and the form", {"--plain", "--form"}, "--form: cannot go with --plain"},
      {"the form with a value", {"--form=yes"}, "--form: takes no value"},
      {"the form repeated", {"--form", "--form"}, "--form: given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A capable terminal is named throughout, so TERM gives no reason of its own for a different
    // action.
    const CommandLine line = ParseCommandLine(c.arguments, "xterm");
    EXPECT_EQ(line.action, CommandLineAction::kMisuse);
    // The whole text is compared, so a stray line end or a second sentence would fail as well as a
    // wrong option name.
    EXPECT_EQ(line.complaint, c.complaint);
  }
}

// The rules getopt_long gives a command line: the end of the options, values attached to short
// options, long options abbreviated while the abbreviation names one option only.
TEST(ParseCommandLine, TakesTheCommandLineAsGetoptDoes) {
  struct Case {
    const char* why;
    std::vector<std::string_view> arguments;
    CommandLineAction action;
    // Rows with another action give an empty text, and the loop compares it for them too, so an
    // accepted line must leave no complaint behind.
    std::string complaint;  // for kMisuse
    // Left out, it means that no directory is expected, not that it goes unchecked. The fields are
    // filled by position, so a row that expects a seed must state its directory first.
    std::optional<DirectoryOption> directory = std::nullopt;
    std::optional<std::uint64_t> seed = std::nullopt;
  };
  // The option as spelt, the directory, and where it stands: argument, first byte.
  using Dir = DirectoryOption;
  // The position in Dir refers to the line as typed, counting from 0, while the name is given in
  // full. For --dir=x=y the directory starts at byte 6, just after the first "=", and keeps the
  // second; for --directory= it starts at byte 12. In the long abbreviated row, "d" is argument 12
  // because the joined --se=5 takes one place and the other options take two. An argument taken as
  // a value is not read as an option, so -C can be followed by -- or -h.
  const Case cases[] = {
      {"-- alone: the form", {"--"}, CommandLineAction::kRun, ""},
      {"-- after the options", {"--plain", "--"}, CommandLineAction::kPlain, ""},
      {"an option after -- is an argument",
       {"--", "--plain"},
       CommandLineAction::kMisuse,
       "\"--plain\": not an option; the program takes options only"},
      {"a second -- after -- is an argument",
       {"--", "--"},
       CommandLineAction::kMisuse,
       "\"--\": not an option; the program takes options only"},
      {"-- as an option's value",
       {"-C", "--", "--seed", "4"},
       CommandLineAction::kRun,
       "",
       Dir{"-C", "--", 1, 0},
       4},
      {"-C with the directory attached",
       {"-C/tmp/x"},
       CommandLineAction::kRun,
       "",
       Dir{"-C", "/tmp/x", 0, 2}},
      {"-C with a one-letter directory attached",
       {"-Cx"},
       CommandLineAction::kRun,
       "",
       Dir{"-C", "x", 0, 2}},
      {"-C taking an argument that looks like an option",
       {"-C", "-h"},
       CommandLineAction::kRun,
       "",
       Dir{"-C", "-h", 1, 0}},
      {"a long option abbreviated",
       {"--sta", "ohio", "--num", "49", "--pi", "6", "--b", "n", "--hi", "3", "--se=5", "--dir",
        "d"},
       CommandLineAction::kAnswers,
       "",
       Dir{"--directory", "d", 12, 0},
       5},
      {"--pl is --plain", {"--pl"}, CommandLineAction::kPlain, ""},
      {"--vers is --version", {"--vers"}, CommandLineAction::kVersion, ""},
      {"--h is --help, --hits being --hi",
       {"--h"},
       CommandLineAction::kMisuse,
       "--h: ambiguous, it could be --help or --hits"},
      {"--he is --help", {"--he"}, CommandLineAction::kHelp, ""},
      {"an ambiguous abbreviation names the candidates",
       {"--s", "ohio"},
       CommandLineAction::kMisuse,
       "--s: ambiguous, it could be --seed or --state"},
      {"an ambiguous abbreviation with a value",
       {"--p=6"},
       CommandLineAction::kMisuse,
       "--p: ambiguous, it could be --plain or --picks"},
      {"an abbreviation named in full when repeated",
       {"--seed", "1", "--see", "2"},
       CommandLineAction::kMisuse,
       "--seed: given twice"},
      {"an abbreviation named in full when its value is refused",
       {"--num", "56"},
       CommandLineAction::kMisuse,
       "--numbers: \"56\" is not a number from 33 to 55"},
      {"a name longer than the option is no abbreviation",
       {"--plainly"},
       CommandLineAction::kMisuse,
       "--plainly: no such option"},
      // "--" begins every long option's name, but an empty name abbreviates none of them.
      {"an empty name with a value is no option",
       {"--=x"},
       CommandLineAction::kMisuse,
       "--: no such option"},
      {"an empty name with an empty value is no option",
       {"--="},
       CommandLineAction::kMisuse,
       "--: no such option"},
      {"an empty name after other options",
       {"--plain", "--seed=4", "--=x"},
       CommandLineAction::kMisuse,
       "--: no such option"},
      {"an empty name after -- is an argument",
       {"--", "--=x"},
       CommandLineAction::kMisuse,
       "\"--=x\": not an option; the program takes options only"},
      {"-h bundled with more letters", {"-hx"}, CommandLineAction::kHelp, ""},
      {"-C takes the rest of its cluster, letters included",
       {"-Ch"},
       CommandLineAction::kRun,
       "",
       Dir{"-C", "h", 0, 2}},
      {"--directory with the directory attached, after another option",
       {"--plain", "--directory=/tmp/\xc3\xa9t\xc3\xa9"},
       CommandLineAction::kPlain,
       "",
       Dir{"--directory", "/tmp/\xc3\xa9t\xc3\xa9", 1, 12}},
      {"an abbreviation with the directory attached",
       {"--dir=x=y"},
       CommandLineAction::kRun,
       "",
       Dir{"--directory", "x=y", 0, 6}},
      {"a lone dash is an argument",
       {"-"},
       CommandLineAction::kMisuse,
       "\"-\": not an option; the program takes options only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const CommandLine line = ParseCommandLine(c.arguments, "xterm");
    EXPECT_EQ(line.action, c.action) << line.complaint;
    EXPECT_EQ(line.complaint, c.complaint);
    // A refused line may have read some values before it stopped, as with --seed 1 followed by
    // --see 2. The rows say nothing of these, so comparing them with the empty defaults would test
    // something not intended.
    if (c.action == CommandLineAction::kMisuse) continue;
    // Both sides are optionals: two empty ones are equal, and an empty one differs from a filled
    // one, so a directory that nobody gave is caught as well as a wrong one.
    EXPECT_EQ(line.directory, c.directory);
    EXPECT_EQ(line.seed, c.seed);
  }
}

}  // namespace
