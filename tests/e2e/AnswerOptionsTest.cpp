// The answers given as options, run as a script would run them: no terminal at all
// (a session of its own, standard input from /dev/null, output and error into files). Option
// sets go in; the status, standard error and the data files come out. Every answer the form
// refuses or accepts at an edge is given here too, from the form's own tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "FormDriver.h"
#include "ProcessRun.h"
#include "TerminalTest.h"
#include "TraceAttachment.h"
#include "form/AnswerCases.h"
#include "run/UsageText.h"
#include "support/ScratchDirectory.h"
#include "support/WholeFile.h"

namespace {

using questiontable::kQuestions;

const std::vector<std::string> kGoodValues = questiontable::TypedAnswers(questiontable::kOhioSet);
const std::vector<std::string> kSixPickFiles = {"DEFAULT.LOT", "LOTTO.DEF",   "LOTTO.LST",
                                                "LOTTO.SET",   "TICKET1.LOT", "TICKET2.LOT",
                                                "WHEEL.LST"};

// Each question's option with its value from `values`.
std::vector<std::string> AnswerArguments(const std::vector<std::string>& values) {
  std::vector<std::string> arguments;
  for (std::size_t i = 0; i < kQuestions.size(); ++i) {
    arguments.emplace_back(kQuestions[i].option);
    arguments.push_back(values.at(i));
  }
  return arguments;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

class AnswerOptionsTest : public ::testing::Test {
 protected:
  // Runs the built program in the scratch directory with no terminal. Relative names such as
  // "target" are therefore resolved there, and so is every file it writes.
  ProcessResult Run(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv = {LOTTO_SETUP_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ProcessOptions options;
    options.directory = directory_;
    options.environment = {{"TERM", "xterm"}};
    options.withoutTerminal = true;
    return RunProcess(argv, options);
  }
  std::string Path(const std::string& name) const { return directory_ + "/" + name; }
  // Lists the working directory, or a directory below it when `sub` is given. Sorting makes the
  // result independent of the order in which the file system returns names.
  std::vector<std::string> Names(const std::string& sub = "") const {
    std::vector<std::string> names = FilesIn(sub.empty() ? directory_ : Path(sub));
    return Sorted(names);
  }

  // Declared before directory_, which is built from it: members are initialised in the order of
  // their declaration.
  ScratchDirectory scratch_{"lotto-options"};
  const std::string directory_ = scratch_.String();
};

// The complaint as standard error carries it: the one line, then the usage hint.
std::string Complaint(const std::string& line) {
  return "lotto-setup: " + line + "\n" + UsageHint();
}

TEST_F(AnswerOptionsTest, WritesTheFilesSilentlyWithoutAnyTerminal) {
  const ProcessResult result =
      Run(AnswerArguments(questiontable::TypedAnswers(questiontable::kNewYorkSet)));
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Names(), kSixPickFiles);
  EXPECT_EQ(WholeFile(Path("LOTTO.SET")), formdriver::kNewYorkSettings);
  for (const char* name : {"DEFAULT.LOT", "TICKET1.LOT", "TICKET2.LOT"}) {
    EXPECT_TRUE(formdriver::IsTicketFile(WholeFile(Path(name)), 6, 49)) << name;
  }
}

// Joins the process helpers above with one row of the form's refusal table per test.
class RefusedOption : public AnswerOptionsTest,
                      public ::testing::WithParamInterface<answercases::Refusal> {};

TEST_P(RefusedOption, NamesTheOptionAndWhatItAcceptsAndWritesNothing) {
  const answercases::Refusal& refusal = GetParam();
  std::vector<std::string> values = kGoodValues;
  values.at(static_cast<std::size_t>(refusal.prompt)) = refusal.answer;
  const ProcessResult result = Run(AnswerArguments(values));
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.out, "");
  const questiontable::QuestionRow& question = kQuestions.at(refusal.prompt);
  EXPECT_EQ(result.err, Complaint(std::string(question.option) + ": \"" + refusal.answer +
                                  "\" is not " + std::string(question.accepts)));
  EXPECT_TRUE(Names().empty());
}

// The confirmation has no option: its rows are the form's alone.
std::vector<answercases::Refusal> QuestionRefusals() {
  std::vector<answercases::Refusal> rows;
  for (const answercases::Refusal& row : answercases::kRefusals) {
    // A confirmation row has no entry in the option lists, so it has to be left out before the
    // rows are used as indexes.
    if (row.prompt != answercases::kConfirmation) rows.push_back(row);
  }
  return rows;
}

// The row's name becomes part of the test's name, so the names in the table must be unique and
// limited to what the test framework accepts there.
INSTANTIATE_TEST_SUITE_P(EveryQuestion, RefusedOption, ::testing::ValuesIn(QuestionRefusals()),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AnswerOptionsTest, AcceptsTheEdgesOfEveryRuleAsTheFormDoes) {
  for (const answercases::Acceptance& c : answercases::kAcceptances) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directory(directory_);
    std::vector<std::string> values = kGoodValues;
    values.at(static_cast<std::size_t>(c.prompt)) = c.typed;
    const ProcessResult result = Run(AnswerArguments(values));
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(WholeFile(Path("LOTTO.SET")),
              questiontable::SettingsFileOf(questiontable::kOhioSet, c.prompt, c.stored));
    // A wheel list where six numbers are picked.
    const bool sixPicks = values.at(questiontable::IndexOf("PickCount")) == "6";
    EXPECT_EQ(Names().size(), sixPicks ? 7U : 6U);
  }
}

TEST_F(AnswerOptionsTest, EveryOtherOptionSet) {
  std::filesystem::create_directory(Path("target"));
  std::filesystem::create_directory(Path("target/inner"));
  std::ofstream(Path("plain-file")) << "not a directory\n";
  struct Case {
    const char* why;
    std::vector<std::string> arguments;
    int status;
    std::string err;                  // the whole of standard error
    std::vector<std::string> here;    // the names left in the working directory
    std::vector<std::string> target;  // the names in target/
  };
  const std::vector<std::string> kNothingHere = {"plain-file", "target"};
  const std::vector<std::string> kInner = {"inner"};
  auto with = [](std::vector<std::string> arguments, const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  };
  const std::vector<std::string> everyAnswer = AnswerArguments(kGoodValues);
  std::vector<std::string> targetWithFiles = kSixPickFiles;
  targetWithFiles.emplace_back("inner");
  targetWithFiles = Sorted(targetWithFiles);
  const Case cases[] = {
      {"an answer missing",
       {"--state", "OHIO", "--numbers", "49", "--picks", "6", "--hits", "3"},
       2,
       Complaint("--bonus: missing (Y or N); the five answers go together"),
       kNothingHere,
       kInner},
      {"an unknown option", with(everyAnswer, {"--bogus"}), 2, Complaint("--bogus: no such option"),
       kNothingHere, kInner},
      {"a stray argument", with(everyAnswer, {"LOTTO.SET"}), 2,
       Complaint("\"LOTTO.SET\": not an option; the program takes options only"), kNothingHere,
       kInner},
      {"an option repeated with another value", with(everyAnswer, {"--state", "IOWA"}), 2,
       Complaint("--state: given twice"), kNothingHere, kInner},
      {"an option repeated with the same value", with(everyAnswer, {"--numbers=49"}), 2,
       Complaint("--numbers: given twice"), kNothingHere, kInner},
      {"a directory that does not exist: one line, no hint",
       with(everyAnswer, {"--directory", "nowhere"}), 2,
       "lotto-setup: --directory: \"nowhere\": No such file or directory\n", kNothingHere, kInner},
      {"a directory that is a file", with(everyAnswer, {"-C", "plain-file"}), 2,
       "lotto-setup: -C: \"plain-file\": Not a directory\n", kNothingHere, kInner},
      {"a directory that exists takes the files", with(everyAnswer, {"-C", "target"}), 0, "",
       kNothingHere, targetWithFiles},
      {"--directory=DIR, the same", with(everyAnswer, {"--directory=target"}), 0, "", kNothingHere,
       targetWithFiles},
      {"a bad seed", with(everyAnswer, {"--seed", "12x"}), 2,
       Complaint("--seed: \"12x\" is not a number from 0 to 18446744073709551615"), kNothingHere,
       kInner},
      {"the dialogue asked for as well", with(everyAnswer, {"--plain"}), 2,
       Complaint("--plain: asks the questions itself, so it cannot go with the answers"),
       kNothingHere, kInner},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    for (const std::string& name : kSixPickFiles) std::filesystem::remove(Path("target/" + name));
    const ProcessResult result = Run(c.arguments);
    EXPECT_EQ(result.exitStatus, c.status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(Names(), c.here);
    EXPECT_EQ(Names("target"), c.target);
  }
}

TEST_F(AnswerOptionsTest, AFileFailureInTheDirectoryIsTheFatalStopNamingTheFileAlone) {
  // A directory called LOTTO.SET passes the check of the options and fails later, when the program
  // comes to write its files. That makes it a runtime error with status 5 and not a refusal with
  // status 2.
  std::filesystem::create_directories(Path("target/LOTTO.SET"));
  std::vector<std::string> arguments = AnswerArguments(kGoodValues);
  arguments.insert(arguments.end(), {"-C", directory_ + "/target"});
  const ProcessResult result = Run(arguments);
  EXPECT_EQ(result.exitStatus, 5);
  // regex_match has to cover the whole output, so nothing may stand before or after this line. The
  // address is matched by its form alone.
  EXPECT_TRUE(std::regex_match(result.out,
                               std::regex("Runtime error 005 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
      << result.out;
  EXPECT_EQ(CountLines(result.err), 1) << result.err;
  EXPECT_NE(result.err.find("LOTTO.SET"), std::string::npos) << result.err;
  // The directory is passed by its full path above, so a report built from the full path would
  // contain this word.
  EXPECT_EQ(result.err.find("target"), std::string::npos) << "the report names the file alone";
  EXPECT_EQ(Names("target"), std::vector<std::string>{"LOTTO.SET"});
}

// Both streams on one terminal or in one file: the words come first, then the report as ever.
TEST_F(AnswerOptionsTest, AFileFailureOnOneStreamSaysTheWordsBeforeTheReport) {
  std::filesystem::create_directories(Path("target/LOTTO.SET"));
  std::vector<std::string> arguments = {"sh", "-c", R"(exec "$0" "$@" 2>&1)", LOTTO_SETUP_PATH};
  const std::vector<std::string> answers = AnswerArguments(kGoodValues);
  arguments.insert(arguments.end(), answers.begin(), answers.end());
  arguments.insert(arguments.end(), {"-C", directory_ + "/target"});
  ProcessOptions options;
  options.directory = directory_;
  options.withoutTerminal = true;
  const ProcessResult result = RunProcess(arguments, options);
  EXPECT_EQ(result.exitStatus, 5);
  EXPECT_TRUE(std::regex_match(
      result.out, std::regex("lotto-setup: [^\n]*LOTTO\\.SET[^\n]*\\(runtime error 5\\)\n"
                             "Runtime error 005 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
      << result.out;
}

// A script's standard error that takes nothing (a full disk) or is closed (`2>&-`, standard input
// too under cron): what the run would say is lost, and nothing else is. Its status is what it
// would be, the set is whole or untouched, the report goes to standard output whole, and no word
// meant for standard error lands in a file the run opened in its place.
TEST_F(AnswerOptionsTest, AStandardErrorThatTakesNothingChangesNeitherTheStatusNorTheFiles) {
  struct Stream {
    const char* why;
    const char* redirection;  // for sh
  };
  const Stream streams[] = {
      {"standard error on a full disk", "2>/dev/full"},
      {"standard error closed", "2>&-"},
      {"standard input and error closed", "0<&- 2>&-"},
  };
  enum class Outcome { kWritten, kRefused, kFileFailure };
  struct Run {
    const char* why;
    Outcome outcome;
  };
  // Each run has something to say on standard error: a record it leaves alone, a refusal, the
  // words before the report.
  const Run runs[] = {
      {"a set written beside a record left alone", Outcome::kWritten},
      {"a refused answer", Outcome::kRefused},
      {"a data file that cannot be replaced", Outcome::kFileFailure},
  };
  const std::string kPlantedRecord = "not a record of this user's runs\n";
  for (const Stream& stream : streams) {
    for (const Run& run : runs) {
      SCOPED_TRACE(std::string(stream.why) + ", " + run.why);
      std::filesystem::remove_all(directory_);
      std::filesystem::create_directory(directory_);
      std::ofstream(Path(".lotto-setup-commit")) << kPlantedRecord;
      // Others may write it, so it counts as no record of the user's.
      using std::filesystem::perms;
      std::filesystem::permissions(Path(".lotto-setup-commit"),
                                   perms::owner_read | perms::owner_write | perms::group_read |
                                       perms::group_write | perms::others_read |
                                       perms::others_write);
      if (run.outcome == Outcome::kFileFailure)
        std::filesystem::create_directory(Path("LOTTO.SET"));
      std::vector<std::string> values = kGoodValues;
      if (run.outcome == Outcome::kRefused) values.at(questiontable::IndexOf("NumberCount")) = "60";

      std::vector<std::string> arguments = {
          "sh", "-c", std::string(R"(exec "$0" "$@" )") + stream.redirection, LOTTO_SETUP_PATH};
      const std::vector<std::string> answers = AnswerArguments(values);
      arguments.insert(arguments.end(), answers.begin(), answers.end());
      ProcessOptions options;
      options.directory = directory_;
      options.withoutTerminal = true;
      const ProcessResult result = RunProcess(arguments, options);

      EXPECT_EQ(result.err, "");
      std::vector<std::string> expected = {".lotto-setup-commit"};
      switch (run.outcome) {
        case Outcome::kWritten:
          EXPECT_EQ(result.exitStatus, 0);
          EXPECT_EQ(result.out, "");
          expected.insert(expected.end(), kSixPickFiles.begin(), kSixPickFiles.end());
          EXPECT_EQ(WholeFile(Path("LOTTO.SET")),
                    questiontable::SettingsFileOf(questiontable::kOhioSet));
          for (const char* name : {"DEFAULT.LOT", "TICKET1.LOT", "TICKET2.LOT"}) {
            EXPECT_TRUE(formdriver::IsTicketFile(WholeFile(Path(name)), 6, 49)) << name;
          }
          break;
        case Outcome::kRefused:
          EXPECT_EQ(result.exitStatus, 2);
          EXPECT_EQ(result.out, "");
          break;
        case Outcome::kFileFailure:
          EXPECT_EQ(result.exitStatus, 5);
          EXPECT_TRUE(std::regex_match(
              result.out, std::regex("Runtime error 005 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
              << result.out;
          expected.emplace_back("LOTTO.SET");
          EXPECT_TRUE(FilesIn(Path("LOTTO.SET")).empty());
          break;
      }
      EXPECT_EQ(Names(), Sorted(expected));
      EXPECT_EQ(WholeFile(Path(".lotto-setup-commit")), kPlantedRecord);
    }
  }
}

// With its standard streams closed (a daemon's child, `0<&- 1>&- 2>&-`), the files the run opens
// would take their descriptors, and a word meant for a stream would be written into a data
// file's temporary. Traced: no name of the run's own (the data directory and what is in it) is
// opened at 0, 1 or 2, and the set is whole.
TEST_F(AnswerOptionsTest, ClosedStandardStreamsAreNeverTheRunsFiles) {
  if (!TraceAttachment::Available()) GTEST_SKIP() << "strace is not installed";
  const std::string trace = directory_ + ".trace";
  std::vector<std::string> arguments = {"strace",
                                        "-f",
                                        "-e",
                                        "trace=openat",
                                        "-o",
                                        trace,
                                        "sh",
                                        "-c",
                                        R"(exec "$0" "$@" 0<&- 1>&- 2>&-)",
                                        LOTTO_SETUP_PATH};
  const std::vector<std::string> answers = AnswerArguments(kGoodValues);
  arguments.insert(arguments.end(), answers.begin(), answers.end());
  ProcessOptions options;
  options.directory = directory_;
  options.withoutTerminal = true;
  options.environment = {{"ASAN_OPTIONS", "detect_leaks=0"}};
  const ProcessResult result = RunProcess(arguments, options);
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(WholeFile(Path("LOTTO.SET")), questiontable::SettingsFileOf(questiontable::kOhioSet));

  std::ifstream lines(trace);
  const std::regex opened(R"re(openat\([^,]+, "([^/"][^"]*)", .*\) = ([0-9]+))re");
  int seen = 0;
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (!std::regex_search(line, match, opened)) continue;
    ++seen;
    EXPECT_GT(std::stoi(match[2].str()), 2) << line;
  }
  EXPECT_GT(seen, 0) << "the trace shows no file of the run's own";
  std::filesystem::remove(trace);
}

// The same run with a terminal there: it stays untouched, not one byte is sent to it.
class AnswerOptionsOnATerminal : public formdriver::FormTest {};

TEST_F(AnswerOptionsOnATerminal, LeaveTheTerminalAlone) {
  TmuxOptions options;
  options.command = {LOTTO_SETUP_PATH};
  const std::vector<std::string> everyAnswer = AnswerArguments(kGoodValues);
  options.command.insert(options.command.end(), everyAnswer.begin(), everyAnswer.end());
  const TmuxSession& session = Start(options);
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0) << session.Stderr();
  EXPECT_EQ(session.Stderr(), "");
  EXPECT_EQ(Recording().Bytes(), "");
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  EXPECT_EQ(DataFileNames().size(), kSixPickFiles.size());
}

}  // namespace
